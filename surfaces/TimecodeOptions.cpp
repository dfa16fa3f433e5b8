/*
 * Builds the timecode tab: the settings of the received code, the MTC output and the list of cues.
 * Any edited setting goes through choose, which hands the service one complete set of settings,
 * while cue buttons call the service directly. followMore is the way back, refilling the widgets
 * from the service's settings and the list from the console's cues. List rows and cue indices are
 * the same numbers, which removal depends on.
 */
#include "surfaces/TimecodeOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

#include "controls/QtText.h"
#include "core/Console.h"
#include "surfaces/TimecodeService.h"

namespace {
// These strings are both the box's labels and the values stored in the settings' rate, so
// rewording one changes what is saved and matched. The clamp in choose and the loop in followMore
// count on four entries.
const char* const RateNames[] = {"24", "25", "29.97df", "30"};
}

// Makes, places and connects the widgets. The source rows must follow the order of
// TimecodeSources, because choose and followMore convert by position.
TimecodeOptions::TimecodeOptions(TimecodeService& service, QWidget* parent)
    : SurfaceOptions(service, {"TabSheetTimecode", "LabelTimecodeState"}, parent), service_(service) {
    LabelTimecodeState = state_;
    ComboTimecodeSource = named(new QComboBox(this), "ComboTimecodeSource");
    ComboTimecodeSource->addItems({QStringLiteral("Таймкод выключен"), QStringLiteral("MTC (вход MIDI)"), QStringLiteral("LTC (вход звука)")});
    ComboTimecodeRate = named(new QComboBox(this), "ComboTimecodeRate");
    for (const char* r : RateNames) ComboTimecodeRate->addItem(QString::fromLatin1(r) + QStringLiteral(" к/с"));
    EditTimecodeOffset = named(new QLineEdit(this), "EditTimecodeOffset");
    // The mask admits digits but does not check their ranges: 99:99:99:99 fits it, and the parse
    // in choose decides whether the text is taken.
    EditTimecodeOffset->setInputMask(QStringLiteral("99:99:99:99"));
    EditTimecodeOffset->setToolTip(QStringLiteral("Сдвиг: время, прибавляемое к принятому коду"));
    SpinTimecodeFreewheel = named(new QSpinBox(this), "SpinTimecodeFreewheel");
    SpinTimecodeFreewheel->setRange(0, 250);
    SpinTimecodeFreewheel->setPrefix(QStringLiteral("без сигнала "));
    SpinTimecodeFreewheel->setSuffix(QStringLiteral(" кадров"));
    SpinTimecodeFreewheel->setToolTip(QStringLiteral("Сколько кадров без кода сцена держится, прежде чем слежение остановится"));
    CheckBoxMtcOut = named(new QCheckBox(QStringLiteral("MTC на выход"), this), "CheckBoxMtcOut");
    CheckBoxMtcOut->setToolTip(QStringLiteral("Пока пульт играет своё шоу, посылать MIDI Time Code с его часов (для видео и DAW)"));
    CheckBoxMtcOut->setFocusPolicy(Qt::TabFocus);
    ListCues = named(new QListWidget(this), "ListCues");
    ListCues->setMaximumHeight(90);
    ButtonCueAdd = named(new QPushButton(QStringLiteral("Добавить"), this), "ButtonCueAdd");
    ButtonCueAdd->setToolTip(QStringLiteral("Реплика на текущем времени кода с текущей сценой"));
    ButtonCueRemove = named(new QPushButton(QStringLiteral("Удалить"), this), "ButtonCueRemove");
    for (QWidget* w : std::initializer_list<QWidget*>{ComboTimecodeSource, ComboTimecodeRate, ButtonCueAdd, ButtonCueRemove})
        w->setFocusPolicy(Qt::TabFocus);
    EditTimecodeOffset->setFocusPolicy(Qt::ClickFocus);
    SpinTimecodeFreewheel->setFocusPolicy(Qt::ClickFocus);
    grid()->addWidget(ComboTimecodeSource, 0, 0);
    grid()->addWidget(ComboTimecodeRate, 0, 1);
    grid()->addWidget(EditTimecodeOffset, 1, 0);
    grid()->addWidget(SpinTimecodeFreewheel, 1, 1);
    grid()->addWidget(CheckBoxMtcOut, 2, 0);
    grid()->addWidget(ListCues, 3, 0, 2, 1);
    grid()->addWidget(ButtonCueAdd, 3, 1);
    grid()->addWidget(ButtonCueRemove, 4, 1);
    connect(ComboTimecodeSource, &QComboBox::activated, this, &TimecodeOptions::choose);
    connect(ComboTimecodeRate, &QComboBox::activated, this, &TimecodeOptions::choose);
    connect(EditTimecodeOffset, &QLineEdit::editingFinished, this, &TimecodeOptions::choose);
    connect(SpinTimecodeFreewheel, &QSpinBox::valueChanged, this, &TimecodeOptions::choose);
    connect(CheckBoxMtcOut, &QCheckBox::toggled, this, &TimecodeOptions::choose);
    connect(ButtonCueAdd, &QPushButton::clicked, &service_, [this] { service_.addCue(); });
    // With no row selected currentRow is -1, which must not reach the cast to an unsigned index.
    connect(ButtonCueRemove, &QPushButton::clicked, this, [this] {
        if (ListCues->currentRow() >= 0) service_.removeCue(static_cast<std::size_t>(ListCues->currentRow()));
    });
    finish(false);
}

// Starts from the service's present settings and overwrites the fields this tab edits, so one
// changed widget still sends a full set.
void TimecodeOptions::choose() {
    orv::TimecodeSettings s = service_.settings();
    s.source = std::string(orv::TimecodeSources[static_cast<std::size_t>(std::clamp(ComboTimecodeSource->currentIndex(), 0, 2))]);
    s.rate = RateNames[std::clamp(ComboTimecodeRate->currentIndex(), 0, 3)];
    // Text that does not parse leaves the previous offset in the copy, while the other fields are
    // still applied. The check uses Fps30 whichever rate is chosen.
    if (orv::parseTimecode(EditTimecodeOffset->text().toStdString(), orv::TimecodeRate::Fps30)) s.offset = EditTimecodeOffset->text().toStdString();
    s.freewheel = SpinTimecodeFreewheel->value();
    s.mtcOut = CheckBoxMtcOut->isChecked();
    service_.configure(s);
}

void TimecodeOptions::followMore() {
    const orv::TimecodeSettings& s = service_.settings();
    {
        // Without the blockers, setChecked could run choose while the other widgets still hold old
        // values, and those would be configured back into the service. The inner scope releases
        // them before the list is rebuilt.
        const QSignalBlocker a(ComboTimecodeSource), b(ComboTimecodeRate), c(EditTimecodeOffset), d(SpinTimecodeFreewheel),
            e(CheckBoxMtcOut);
        CheckBoxMtcOut->setChecked(s.mtcOut);
        // An unknown source is shown as row 0, timecode off; an unknown rate leaves its box as it
        // was.
        const auto source = std::find(orv::TimecodeSources.begin(), orv::TimecodeSources.end(), s.source);
        ComboTimecodeSource->setCurrentIndex(source == orv::TimecodeSources.end() ? 0 : static_cast<int>(source - orv::TimecodeSources.begin()));
        for (int i = 0; i < 4; ++i)
            if (s.rate == RateNames[i]) ComboTimecodeRate->setCurrentIndex(i);
        // While the operator is typing in the field, a refresh must not replace the half-entered
        // offset.
        if (!EditTimecodeOffset->hasFocus()) EditTimecodeOffset->setText(QString::fromStdString(s.offset));
        SpinTimecodeFreewheel->setValue(s.freewheel);
    }
    // clear() loses the selection, so the row number is remembered and put back after the refill.
    const int row = ListCues->currentRow();
    ListCues->clear();
    // Until a console is attached the list simply stays empty.
    if (orv::Console* console = service_.console())
        for (const orv::Cue& cue : console->core.cues().cues) {
            QString what = cue.kind == orv::Cue::Kind::Scene      ? QStringLiteral("сцена %1").arg(cue.value)
                           : cue.kind == orv::Cue::Kind::Conveyor ? QStringLiteral("конвейер %1").arg(cue.value)
                                                                  : QStringLiteral("стоп");
            ListCues->addItem(QString::fromStdString(orv::timecodeText(cue.at)) + QStringLiteral("  ") + what);
        }
    // The position is kept, not the cue: after removing row 1 of five, the next cue is selected
    // there; after removing the last, row 4, only four remain and nothing is reselected.
    if (row >= 0 && row < ListCues->count()) ListCues->setCurrentRow(row);
    // A new cue is placed at the code's current time, so the button is enabled only when there is
    // one.
    ButtonCueAdd->setEnabled(service_.timeNow().has_value());
}
