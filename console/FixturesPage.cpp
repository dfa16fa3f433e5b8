/*
 * Builds the window in which library fixtures are patched into the rig held by the core. Choices
 * flow one way: the filter text rebuilds the makers, the chosen maker rebuilds the models, and the
 * chosen model rebuilds the modes. Adding, removing, relabelling and importing change the rig
 * first and then go through applyRig, which writes the rig to the core's image and colours and
 * redraws the table. Table rows stand in the same order as the rig's fixtures, so a row number
 * serves directly as a fixture index. Two flags steer the refreshes: one holds the filter back
 * until the library is read, the other tells the table's own redraw from an operator's edit.
 */
#include "console/FixturesPage.h"

#include <QAbstractButton>

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "console/MainMenu.h"
#include "controls/Dialogs.h"
#include "controls/PathText.h"
#include "controls/QtText.h"
#include "core/ConsoleCore.h"
#include "show/WorkingFolder.h"

namespace {

// One filter serves both import and export, so the two dialogs offer the same extensions.
const QString RigFilter = QStringLiteral("Список приборов (*.rig *.csv *.txt)|*.rig;*.csv;*.txt");

// An empty filter matches everything, which is how a cleared search field brings the full lists
// back. Otherwise the text may stand anywhere in the name, in either case.
bool matches(const std::string& text, const QString& filter) {
    return filter.isEmpty() || toQString(text).contains(filter, Qt::CaseInsensitive);
}

}  // namespace

// The core and the dialogs are kept by reference and must outlive the page. Signals are connected
// after the widgets are set up, and the closing showRig fills the table, while the library lists
// stay empty until the page is shown.
FixturesPage::FixturesPage(orv::ConsoleCore& core, Dialogs& dialogs, Hooks hooks, QWidget* parent)
    : QWidget(parent), core_(core), dialogs_(dialogs), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TabSheetFixtures"));
    EditFixtureFilter = named(new QLineEdit(this), "EditFixtureFilter");
    EditFixtureFilter->setPlaceholderText(QStringLiteral("Поиск: производитель или модель"));
    EditFixtureFilter->setClearButtonEnabled(true);
    ListFixtureMakers = named(new QListWidget(this), "ListFixtureMakers");
    ListFixtureModels = named(new QListWidget(this), "ListFixtureModels");
    // With the horizontal bar off, a long name has to wrap to stay readable; Adjust lays the items
    // out again when the list is resized.
    for (QListWidget* list : {ListFixtureMakers, ListFixtureModels}) {
        list->setWordWrap(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setResizeMode(QListView::Adjust);
    }
    ComboFixtureMode = named(new QComboBox(this), "ComboFixtureMode");
    ComboFixtureMode->setToolTip(QStringLiteral("Режим прибора: сколько у него каналов и в каком порядке"));
    SpinFixtureAddress = named(new QSpinBox(this), "SpinFixtureAddress");
    // Channels count from 1 here, as they do in the rig's table.
    SpinFixtureAddress->setRange(1, orv::RigChannels);
    SpinFixtureAddress->setPrefix(QStringLiteral("с канала "));
    SpinFixtureCount = named(new QSpinBox(this), "SpinFixtureCount");
    SpinFixtureCount->setRange(1, orv::RigChannels);
    SpinFixtureCount->setPrefix(QStringLiteral("штук "));
    ButtonFixtureAdd = named(new QPushButton(QStringLiteral("Добавить"), this), "ButtonFixtureAdd");
    ButtonFixtureAdd->setToolTip(QStringLiteral("Поставить приборы один за другим с первого канала"));
    ListRig = named(new QTableWidget(0, 6, this), "ListRig");
    ListRig->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Метка"), QStringLiteral("Производитель"),
                                        QStringLiteral("Модель"), QStringLiteral("Режим"), QStringLiteral("Каналы")});
    ListRig->verticalHeader()->hide();
    ListRig->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListRig->setSelectionMode(QAbstractItemView::SingleSelection);
    ListRig->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Long makers, models and modes wrap within their columns, never past the window.
    ListRig->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the call that sets one mode for the whole header, since that call would
    // overwrite the three stretched columns. Number, label and channels keep to their contents;
    // maker, model and mode share the width left.
    for (int column : {2, 3, 4}) ListRig->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    ListRig->setWordWrap(true);
    ListRig->setTextElideMode(Qt::ElideNone);
    ListRig->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows' heights follow the columns' widths (a wrapped name needs a line more).
    connect(ListRig->horizontalHeader(), &QHeaderView::sectionResized, ListRig, [this] { ListRig->resizeRowsToContents(); });
    ListRig->setToolTip(QStringLiteral("Метку прибора можно изменить: двойной щелчок по ней"));
    ButtonFixtureRemove = named(new QPushButton(QStringLiteral("Удалить"), this), "ButtonFixtureRemove");
    ButtonFixtureRemove->setToolTip(QStringLiteral("Освободить каналы выбранного прибора (их имена остаются)"));
    LabelFixtureState = named(new QLabel(this), "LabelFixtureState");
    LabelFixtureState->setWordWrap(true);
    // A mouse click on these three does not take the keyboard focus, though Tab still reaches
    // them. The spin boxes are the reverse: a click focuses them, while Tab and the wheel do not.
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonFixtureAdd, ButtonFixtureRemove, ComboFixtureMode})
        w->setFocusPolicy(Qt::TabFocus);
    for (QSpinBox* box : {SpinFixtureAddress, SpinFixtureCount}) box->setFocusPolicy(Qt::ClickFocus);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(EditFixtureFilter, 0, 0, 1, 2);
    grid->addWidget(ListFixtureMakers, 1, 0);
    grid->addWidget(ListFixtureModels, 1, 1);
    // The mode on a row of its own: modes have long names.
    grid->addWidget(ComboFixtureMode, 2, 0, 1, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(SpinFixtureAddress);
    row->addWidget(SpinFixtureCount);
    row->addStretch(1);
    row->addWidget(ButtonFixtureAdd);
    grid->addLayout(row, 3, 0, 1, 2);
    grid->addWidget(ListRig, 4, 0, 1, 2);
    auto* foot = new QHBoxLayout;
    foot->addWidget(LabelFixtureState, 1);
    foot->addWidget(ButtonFixtureRemove);
    grid->addLayout(foot, 5, 0, 1, 2);
    // Makers and models share the width 2 to 3. Of the spare height, the library lists take three
    // parts and the rig's table two; the rows between keep their own height.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(4, 2);

    connect(EditFixtureFilter, &QLineEdit::textChanged, this, &FixturesPage::filter);
    connect(ListFixtureMakers, &QListWidget::currentRowChanged, this, &FixturesPage::showModels);
    connect(ListFixtureModels, &QListWidget::currentRowChanged, this, &FixturesPage::showModes);
    connect(ButtonFixtureAdd, &QPushButton::clicked, this, &FixturesPage::add);
    connect(ButtonFixtureRemove, &QPushButton::clicked, this, &FixturesPage::removeChosen);
    // The table sends itemChanged for cells set by the program as well as by the operator, so
    // relabel has to tell the two apart.
    connect(ListRig, &QTableWidget::itemChanged, this, &FixturesPage::relabel);
    showRig();
}

// Runs at each showing, not just the first. The library is read once, but the rig may have changed
// while the window was hidden, so its table is refreshed each time.
void FixturesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showLibrary();
    showRig();
}

void FixturesPage::showLibrary() {
    if (libraryShown_) return;
    // Set before the lists are filled, because filter returns at once while this is false.
    libraryShown_ = true;
    core_.fixtureLibrary().index();
    const auto& refused = core_.fixtureLibrary().refused();
    LabelFixtureState->setText(QStringLiteral("В библиотеке %1 производителей").arg(core_.fixtureLibrary().makers().size()) +
                               (refused.empty() ? QString() : QStringLiteral("; не прочитано файлов: %1").arg(refused.size())));
    // Each file left out, with why (the first hundred).
    QStringList why;
    // The tooltip stops at a hundred entries to keep its size bounded; the label above still gives
    // the full count.
    for (std::size_t i = 0; i < refused.size() && i < 100; ++i)
        why << pathToQString(refused[i].first.string()) + QStringLiteral(": ") + toQString(refused[i].second);
    LabelFixtureState->setToolTip(why.join(QLatin1Char('\n')));
    filter();
}

// Keeps a maker when its own name or at least one of its models matches. The chosen maker stays
// chosen if it is still listed; otherwise the first row is taken, or none (-1) when nothing
// matches.
void FixturesPage::filter() {
    if (!libraryShown_) return;
    const QString text = EditFixtureFilter->text().trimmed();
    const QString chosen = ListFixtureMakers->currentItem() ? ListFixtureMakers->currentItem()->text() : QString();
    // Clearing and refilling would send currentRowChanged at steps in between and rebuild the
    // models each time. With the signals blocked, showModels must be called by hand at the end.
    const QSignalBlocker quiet(ListFixtureMakers);
    ListFixtureMakers->clear();
    for (const std::string& maker : core_.fixtureLibrary().makers()) {
        bool any = matches(maker, text);
        for (const std::string& model : core_.fixtureLibrary().models(maker))
            if (!any && matches(model, text)) any = true;
        if (any) ListFixtureMakers->addItem(toQString(maker));
    }
    const auto again = ListFixtureMakers->findItems(chosen, Qt::MatchExactly);
    ListFixtureMakers->setCurrentRow(!again.isEmpty() ? ListFixtureMakers->row(again.front()) : ListFixtureMakers->count() ? 0 : -1);
    showModels();
}

// When the maker's name matches the filter, its whole range of models is listed; when it was kept
// for a model's sake, just the matching models are. The first one is chosen, and the modes follow
// by a direct call because the list's signals are blocked here.
void FixturesPage::showModels() {
    const QString text = EditFixtureFilter->text().trimmed();
    const QSignalBlocker quiet(ListFixtureModels);
    ListFixtureModels->clear();
    if (const QListWidgetItem* maker = ListFixtureMakers->currentItem()) {
        const std::string m = maker->text().toStdString();
        const bool makerMatches = matches(m, text);
        for (const std::string& model : core_.fixtureLibrary().models(m))
            if (makerMatches || matches(model, text)) ListFixtureModels->addItem(toQString(model));
    }
    ListFixtureModels->setCurrentRow(ListFixtureModels->count() ? 0 : -1);
    showModes();
}

// Clears the box before the early returns, so that without a maker, model or definition no mode of
// an earlier choice remains. add relies on this when it tests for an index below zero.
void FixturesPage::showModes() {
    ComboFixtureMode->clear();
    const QListWidgetItem* maker = ListFixtureMakers->currentItem();
    const QListWidgetItem* model = ListFixtureModels->currentItem();
    if (!maker || !model) return;
    const auto d = core_.fixtureLibrary().definition(maker->text().toStdString(), model->text().toStdString());
    if (!d) return;
    // The visible text carries the channel count, while the bare mode name goes into the item's
    // data. add looks the mode up by that data, so the wording shown can change freely.
    for (const orv::FixtureMode& m : d->modes)
        ComboFixtureMode->addItem(QStringLiteral("%1 (%2 кан.)").arg(toQString(m.name)).arg(m.channels.size()), toQString(m.name));
}

void FixturesPage::add() {
    const QListWidgetItem* maker = ListFixtureMakers->currentItem();
    const QListWidgetItem* model = ListFixtureModels->currentItem();
    if (!maker || !model || ComboFixtureMode->currentIndex() < 0) {
        dialogs_.error(this, QStringLiteral("Выберите производителя, модель и режим"));
        return;
    }
    const auto d = core_.fixtureLibrary().definition(maker->text().toStdString(), model->text().toStdString());
    const orv::FixtureMode* mode = d ? d->mode(ComboFixtureMode->currentData().toString().toStdString()) : nullptr;
    if (!mode) return;
    // The fixtures are tried on a copy. A refusal comes back as a non-empty text and leaves the
    // core's rig as it was; the copy replaces it only on success.
    orv::Rig placed = core_.rig();
    const std::string refused = placed.add(*d, *mode, SpinFixtureAddress->value(), SpinFixtureCount->value());
    if (!refused.empty()) {
        dialogs_.error(this, QStringLiteral("Приборы не поставлены: ") + toQString(refused));
        return;
    }
    core_.rig() = std::move(placed);
    // The next free channel, for the next row of fixtures.
    const int next = SpinFixtureAddress->value() + static_cast<int>(mode->channels.size()) * SpinFixtureCount->value();
    SpinFixtureAddress->setValue(std::min(next, orv::RigChannels));
    applyRig();
}

// With no row chosen the current row is -1, which must not be cast to an unsigned index.
void FixturesPage::removeChosen() {
    const int row = ListRig->currentRow();
    if (row < 0) return;
    core_.rig().remove(static_cast<std::size_t>(row));
    applyRig();
}

// Ignores cells written by showRig and columns other than the label. The row and text are read
// before applyRig, because the redraw replaces the table's items.
void FixturesPage::relabel(QTableWidgetItem* item) {
    if (showingRig_ || !item || item->column() != 1) return;
    core_.rig().relabel(static_cast<std::size_t>(item->row()), item->text().toStdString());
    applyRig();
}

// The common end of each change to the rig. The undo hook must run before apply, while the image
// still holds the old names; the colours are saved after apply has worked on them, and the names
// hook comes once the new names are in place. Either hook may be empty.
void FixturesPage::applyRig() {
    if (hooks_.takeUndo) hooks_.takeUndo();
    core_.rig().apply(core_.image(), core_.colorEdit());
    core_.saveColorEdit();
    if (hooks_.namesChanged) hooks_.namesChanged();
    showRig();
}

// Rebuilds the cells from the rig. The flag is up throughout, since setItem sends itemChanged and
// relabel would otherwise call applyRig and come back here. The old row is selected again if it
// still exists: after removing the last of three fixtures, row 2 is out of range and is not
// selected.
void FixturesPage::showRig() {
    showingRig_ = true;
    const int current = ListRig->currentRow();
    const orv::Rig& rig = core_.rig();
    ListRig->setRowCount(static_cast<int>(rig.fixtures().size()));
    for (std::size_t i = 0; i < rig.fixtures().size(); ++i) {
        const orv::RigFixture& f = rig.fixtures()[i];
        const QStringList cells{QString::number(i + 1), toQString(rig.labelOf(i)), toQString(f.maker), toQString(f.model),
                                toQString(f.mode), QStringLiteral("%1–%2").arg(f.first).arg(f.last())};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c != 1) item->setFlags(item->flags() & ~Qt::ItemIsEditable);  // only the label is the operator's
            ListRig->setItem(static_cast<int>(i), c, item);
        }
    }
    ListRig->resizeRowsToContents();
    if (current >= 0 && current < ListRig->rowCount()) ListRig->selectRow(current);
    showingRig_ = false;
}

void FixturesPage::importRig() {
    const QString chosen = dialogs_.openFile(this, {RigFilter, QStringLiteral("rig"), pathToQString(orv::workingFolder().string()), {}});
    if (chosen.isEmpty()) return;
    // An empty rig has nothing to lose, so the question is asked only when fixtures would be
    // replaced.
    if (!core_.rig().empty() && !dialogs_.confirm(this, QStringLiteral("Заменить список приборов прочитанным из файла?"))) return;
    // The reader gets the library as a lookup function by maker and model, so the file can name
    // fixtures without this page knowing its format.
    const orv::RigRead read = orv::readRigFile(qStringToPath(chosen), [this](const std::string& maker, const std::string& model) {
        return core_.fixtureLibrary().definition(maker, model);
    });
    core_.rig() = read.rig;
    applyRig();
    // Problems are reported after the rig is applied, one to a line, so the table already shows
    // what was accepted when the message appears.
    if (!read.problems.empty()) {
        QString lines;
        for (const std::string& p : read.problems) lines += QStringLiteral("\n") + toQString(p);
        dialogs_.error(this, QStringLiteral("Не все строки приняты, остальные приборы поставлены:") + lines);
    }
}

void FixturesPage::exportRig() {
    const QString chosen = dialogs_.saveFile(this, {RigFilter, QStringLiteral("rig"), pathToQString(orv::workingFolder().string()), {}});
    if (chosen.isEmpty()) return;
    // An empty text means the file was written; otherwise it holds the reason shown to the
    // operator.
    if (const std::string failed = orv::writeRigFile(qStringToPath(chosen), core_.rig()); !failed.empty())
        dialogs_.error(this, QStringLiteral("Список приборов не записан: ") + toQString(failed));
}

// The first showing also reads the library, through showEvent. For a window already open, show
// does nothing, so raising and activating are what bring it to the front.
void FixturesPage::open() {
    show();
    raise();
    activateWindow();
}

FixturesPage* makeFixturesWindow(QWidget& owner, orv::ConsoleCore& core, Dialogs& dialogs, FixturesPage::Hooks hooks,
                                 const MainMenu& menu, QAbstractButton* opener) {
    auto* page = new FixturesPage(core, dialogs, std::move(hooks), &owner);
    // A widget with a parent would be drawn inside it; the Window flag makes it a separate window,
    // while the owner still deletes it.
    page->setWindowFlag(Qt::Window);
    page->setWindowTitle(QStringLiteral("Приборы"));
    page->resize(760, 560);
    QObject::connect(menu.FixturesItem, &QAction::triggered, page, &FixturesPage::open);
    QObject::connect(menu.FixtureImportItem, &QAction::triggered, page, &FixturesPage::importRig);
    QObject::connect(menu.FixtureExportItem, &QAction::triggered, page, &FixturesPage::exportRig);
    // The opener is optional; without one the window is reached from the menu.
    if (opener) QObject::connect(opener, &QAbstractButton::clicked, page, &FixturesPage::open);
    return page;
}
