#include "console/ConsoleSettings.h"

#include <QCheckBox>
#include <QSpinBox>
#include <filesystem>

#include "effects/ConveyorPanel.h"
#include "console/OptionsPage.h"
#include "console/ShowFiles.h"
#include "controls/PathText.h"
#include "controls/QtText.h"
#include "core/ConsoleCore.h"
#include "show/WorkingFolder.h"

QString ConsoleSettings::load() {
    // Only a folder that has never held settings is a first start.
    firstStart_ = !std::filesystem::exists(std::filesystem::symlink_status(orv::workingFolder() / "Orvy.ini"));
    const orv::Settings settings = orv::ConsoleCore::readSettings();
    if (settings.unreadable)
        p_.report(QStringLiteral("Файл настроек Orvy.ini не удаётся прочитать: настройки не загружены, "
                                 "и файл не будет перезаписан"));
    unreadable_ = settings.unreadable;
    if (settings.oversized)
        p_.report(QStringLiteral("Файл настроек Orvy.ini слишком велик: слишком длинные строки не прочитаны"));
    p_.core.conveyor().setPaths(settings.conveyor);
    p_.options.SpinEditOlaUniverse->setValue(settings.olaUniverse);
    p_.options.CheckBoxOla->setChecked(settings.olaEnabled);
    p_.conveyor.showEntries(settings.conveyor);
    QString last = pathToQString(settings.lastFile);
    // The untitled default of a show never saved is no show to reopen.
    if (last == QStringLiteral("Unit_001") && !std::filesystem::exists(orv::workingFolder() / "Unit_001")) last.clear();
    return last;
}

void ConsoleSettings::save() {
    orv::Settings settings;
    settings.conveyor = p_.core.conveyor().paths();
    settings.olaEnabled = p_.options.CheckBoxOla->isChecked();
    settings.olaUniverse = p_.options.SpinEditOlaUniverse->value();
    settings.lastFile = qStringToPath(p_.files.saveFileName());
    if (unreadable_) return;  // never over a file that could not be read
    const std::string error = orv::ConsoleCore::writeSettings(settings);
    // Without a working folder nothing is stored, quietly.
    if (!error.empty() && std::filesystem::is_directory(orv::workingFolder())) p_.files.reportFileError(toQString(error));
}
