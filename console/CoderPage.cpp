/*
 * Edits the live patch table through a window of thirty rows, where the vertical bar's value plus
 * the row index plus one is the output channel a row stands for. A moved slider goes through
 * sourceMoved into the table and then into its row's label. Changes that come from elsewhere, such
 * as a loaded file, a reset or a moved window, go the other way through UpDateDmxCoder, which
 * reads the table back into the sliders without writing to it. The constructor draws the 1=1 state
 * without reading the table, so a table filled beforehand appears only once UpDateDmxCoder has
 * run.
 */
#include "console/CoderPage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/Dialogs.h"
#include "controls/QtText.h"
#include "output/PatchTable.h"
#include "output/PatchFile.h"
#include "show/WorkingFolder.h"

namespace {

const QString PatchFilter = QStringLiteral("Файлы перекодировки Orvantis  (*.ovp)|*.ovp");
constexpr int RowHeight = 15;
// Must have as many entries as stepButtons, since the constructor fills that array by the same
// index.
constexpr std::array<int, 6> Steps = {3, 4, 6, 8, 12, 16};

}  // namespace

CoderPage::CoderPage(orv::PatchTable& patch, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), patch_(patch), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TabSheetCoder"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    Label33 = new QLabel(QStringLiteral("Таблица перекодировок каналов  строки DMX512. на выходе программы"), this);
    Label33->setObjectName(QStringLiteral("Label33"));

    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(0);
    // The rows start as outputs 1 to 30, which fits the vertical bar's starting value of 0.
    for (int r = 0; r < Rows; ++r) {
        const int n = r + 1;
        const QString two = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString three = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        auto* label = new QLabel(QStringLiteral("Канал %1 выводится в канал %1 ").arg(three), this);
        label->setObjectName(QStringLiteral("Labelcoder") + two);
        label->setFixedWidth(230);
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QStringLiteral("ScrollBarCoder") + two);
        // The range comes before setValue, because a scroll bar limits its value to the range in
        // force at that moment.
        bar->setRange(1, 255);
        bar->setPageStep(12);
        bar->setValue(n);
        bar->setFixedHeight(RowHeight);
        bar->setToolTip(QStringLiteral("Устанавливаем из какого канала будет пееренаправлятся в какой канал DMX"));
        rows->addWidget(label, r, 0);
        rows->addWidget(bar, r, 1);
        labels[static_cast<std::size_t>(r)] = label;
        sources[static_cast<std::size_t>(r)] = bar;
        // Connected only after setValue above, so that building the page writes nothing into the
        // patch table. The row is captured, not the channel, because the channel depends on where
        // the window stands when the slider moves.
        connect(bar, &QScrollBar::valueChanged, this, [this, r](int v) { sourceMoved(r, v); });
    }

    ScrollBarCoderPos = new QScrollBar(Qt::Vertical, this);
    ScrollBarCoderPos->setObjectName(QStringLiteral("ScrollBarCoderPos"));
    // At the highest window position, 225, the last row has index 29 and shows output 225 + 29 + 1
    // = 255, so no row goes past channel 255.
    ScrollBarCoderPos->setRange(0, MaxWindow);
    ScrollBarCoderPos->setPageStep(20);
    ScrollBarCoderPos->setToolTip(QStringLiteral("Установка изменяемого канала"));
    connect(ScrollBarCoderPos, &QScrollBar::valueChanged, this, &CoderPage::UpDateDmxCoder);

    const auto tool = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    SpeedButtonOpenCoderTab = tool("SpeedButtonOpenCoderTab", QStringLiteral("Открыть"), QStringLiteral("Загрузить таблицу"));
    SpeedButtonSaveCoderTab = tool("SpeedButtonSaveCoderTab", QStringLiteral("Сохранить"), QStringLiteral("Сохранить таблицу"));
    SpeedButtonResetCoder = tool("SpeedButtonResetCoder", QStringLiteral("R"), QStringLiteral("Сбросить все установки 1=1, 2=2 и т.д."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButtonOpenCoderTab);
    buttons->addWidget(SpeedButtonSaveCoderTab);
    buttons->addSpacing(12);
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        const int step = Steps[i];
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButtonCoderCh%1").arg(step));
        b->setText(QString::number(step));
        b->setToolTip(QStringLiteral("Измение канала на ..."));
        b->setCheckable(true);
        // Auto-exclusive buttons of one parent release each other, so just one step stays pressed
        // without a button group.
        b->setAutoExclusive(true);
        buttons->addWidget(b);
        stepButtons[i] = b;
        // Releasing the pressed button still applies its number.
        connect(b, &QToolButton::clicked, this, [this, step] { SpeedButtonLarge(step); });
    }
    // setChecked does not emit clicked, so SpeedButtonLarge does not run here. The pressed button
    // is true from the start only because the sliders were built with a page step of 12 as well;
    // change both together.
    stepButtons[4]->setChecked(true);  // "12"
    buttons->addSpacing(12);
    buttons->addWidget(SpeedButtonResetCoder);
    buttons->addStretch();

    connect(SpeedButtonOpenCoderTab, &QToolButton::clicked, this, &CoderPage::SpeedButtonOpenCoderTabClick);
    connect(SpeedButtonSaveCoderTab, &QToolButton::clicked, this, &CoderPage::SpeedButtonSaveCoderTabClick);
    connect(SpeedButtonResetCoder, &QToolButton::clicked, this, &CoderPage::SpeedButtonResetCoderClick);

    auto* body = new QHBoxLayout;
    body->addLayout(rows, 1);
    body->addWidget(ScrollBarCoderPos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(Label33);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

void CoderPage::showRow(int row) {
    const int output = ScrollBarCoderPos->value() + row + 1;
    // The source is read from the table and not from the slider, so a value the slider cannot
    // reach is still shown as it is: with 300 stored, the slider stands at 255 and the label says
    // 300.
    labels[static_cast<std::size_t>(row)]->setText(QStringLiteral("Канал %1 выводится в канал %2")
                                                        .arg(patch_.entry(static_cast<std::size_t>(output)))
                                                        .arg(output));
}

// A source outside 1..255 (only a loaded file brings one) shows at the
// slider's nearest end but keeps its value until the slider is moved.
void CoderPage::UpDateDmxCoder() {
    const int window = ScrollBarCoderPos->value();
    for (int r = 0; r < Rows; ++r) {
        QScrollBar* bar = sources[static_cast<std::size_t>(r)];
        // Without the blocker, setValue could emit valueChanged and sourceMoved would write the
        // slider's limited value over the stored one, for instance 255 over 300, merely because
        // the row was scrolled into view.
        const QSignalBlocker quiet(bar);
        bar->setValue(patch_.entry(static_cast<std::size_t>(window + r + 1)));
        showRow(r);
    }
}

void CoderPage::sourceMoved(int row, int source) {
    // The output channel is worked out at the moment of the move: with the window at 40, row 2
    // writes entry 43. The slider's range of 1 to 255 keeps the cast from losing anything.
    patch_.setEntry(static_cast<std::size_t>(ScrollBarCoderPos->value() + row + 1),
                                    static_cast<std::uint16_t>(source));
    showRow(row);
}

void CoderPage::SpeedButtonLarge(int step) {
    // Changes only the jump made by a click beside the handle or by the page keys; the arrows
    // still move by one.
    for (QScrollBar* bar : sources) bar->setPageStep(step);
}

void CoderPage::SpeedButtonResetCoderClick() {
    patch_.reset();
    // The reset touches only the table, so the visible sliders and labels have to be read again.
    UpDateDmxCoder();
}

void CoderPage::SpeedButtonOpenCoderTabClick() {
    const QString path = dialogs_.openFile(
        window(), {PatchFilter, QStringLiteral("ovp"), QString::fromStdString(orv::workingFolder().string()), {}});
    // An empty path means no file was chosen; the table stays as it is.
    if (path.isEmpty()) return;
    const orv::FileResult r = orv::loadPatchFile(path.toStdString(), patch_);
    // Has to be tested before the general failure below, which would otherwise report a short file
    // as an input/output error.
    if (r.status == orv::FileStatus::WrongSize) {
        dialogs_.error(window(), QStringLiteral("Файл таблицы перекодировок короче 512 байт, таблица не изменена: ") +
                                          QFileInfo(path).fileName());
        return;
    }
    if (!r.ok()) {
        // For a missing file the path itself is shown in place of the error text.
        dialogs_.error(window(), QStringLiteral("Ошибка ввода-вывода: ") +
                                          (r.status == orv::FileStatus::Missing ? path : toQString(r.error)));
        return;
    }
    // Reached only after a successful load. The window keeps its position, so the same outputs now
    // show their new sources.
    UpDateDmxCoder();
}

void CoderPage::SpeedButtonSaveCoderTabClick() {
    const QString path = dialogs_.saveFile(
        window(), {PatchFilter, QStringLiteral("ovp"), QString::fromStdString(orv::workingFolder().string()), {}});
    if (path.isEmpty()) return;
    const orv::FileResult r = orv::savePatchFile(path.toStdString(), patch_);
    if (!r.ok()) dialogs_.error(window(), QStringLiteral("Ошибка ввода-вывода: ") + toQString(r.error));
}
