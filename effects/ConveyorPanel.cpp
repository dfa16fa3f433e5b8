/*
 * Builds the conveyor's entry, mode and keyboard controls and turns mouse presses on the entry
 * buttons into signals that carry entry numbers from 1. The panel does not act on a press itself:
 * the receiver decides, then calls showEntry() or showEntries() to update the captions.
 * showEntry() stores the whole caption and its weight as properties of the button, and
 * fitCaption() works from these again whenever the button is resized.
 */
#include "effects/ConveyorPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/FittingText.h"
#include "effects/ConveyorLabels.h"

namespace {

constexpr int Columns = 4;

QToolButton* modeButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

}  // namespace

// The entry buttons get their final captions only from showEntry(). Until then the "caption"
// property is unset, so resizing leaves the text given here alone.
ConveyorPanel::ConveyorPanel(QWidget* parent) : QGroupBox(QStringLiteral("Конвейр потоков Шоу "), parent) {
    setObjectName(QStringLiteral("GroupBoxKonveyr"));
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    for (std::size_t k = 0; k < entryButtons.size(); ++k) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(k + 1));
        b->setText(QStringLiteral("(пусто)"));
        b->setToolTip(QStringLiteral("Имя введенного файла на кнопке  -  вводить Имя правой кнопкой"));
        b->setCheckable(true);
        // The Ignored width lets the grid set the column width whatever the caption's length.
        // Otherwise a long name would widen its column, and the text is meant to fit the button,
        // not the reverse.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        grid->addWidget(b, static_cast<int>(k) / Columns, static_cast<int>(k) % Columns);
        entryButtons[k] = b;
        // The filter sees right presses and resizes before the button does.
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, k] { emit entryClicked(static_cast<int>(k) + 1); });
    }

    SpeedButtonKonvHand = modeButton(this, "SpeedButtonKonvHand",
                                     QStringLiteral("Остановить Шоу   и  разрешить проигрывание выбранного Шоу"),
                                     QStyle::SP_MediaPause);
    SpeedButtonKonvSpis = modeButton(this, "SpeedButtonKonvSpis", QStringLiteral("Запустить конвейр Шоу  с текущей позиции "),
                                     QStyle::SP_MediaPlay);
    SpeedButtonKonvSpisBegin = modeButton(this, "SpeedButtonKonvSpisBegin",
                                          QStringLiteral("Запустить Конвейр Шоу  с первой активной кнопки"),
                                          QStyle::SP_MediaSkipBackward);
    SpeedButtonKonvOff = modeButton(this, "SpeedButtonKonvOff",
                                    QStringLiteral("Остановить конвейр и разрешить набор конвейра Шоу"),
                                    QStyle::SP_MediaStop);
    for (QToolButton* b : {SpeedButtonKonvHand, SpeedButtonKonvSpis, SpeedButtonKonvSpisBegin, SpeedButtonKonvOff}) {
        b->setCheckable(true);
        // Auto-exclusive buttons under one parent act as a group, so checking one mode unchecks
        // the others. The entry buttons share the parent but are not auto-exclusive, so several of
        // them can stay checked.
        b->setAutoExclusive(true);
    }
    SpeedButtonKonvHand->setChecked(true);
    SpeedButtonKonvNew =
        modeButton(this, "SpeedButtonKonvNew", QStringLiteral("Очистить конвейр Шоу"), QStyle::SP_DialogResetButton);

    LabelKonveyr = new QLabel(QStringLiteral("No job"), this);
    LabelKonveyr->setObjectName(QStringLiteral("LabelKonveyr"));
    LabelKovCheck = new QLabel(QStringLiteral("Клавиатура"), this);
    LabelKovCheck->setObjectName(QStringLiteral("LabelKovCheck"));
    CheckBoxKeyKonveyr = new QCheckBox(QStringLiteral("Вкл"), this);
    CheckBoxKeyKonveyr->setObjectName(QStringLiteral("CheckBoxKeyKonveyr"));
    CheckBoxKeyKonveyr->setToolTip(QStringLiteral("Включить горячие кнопки клавиатуру"));
    CheckBoxKeyKonveyr->setChecked(true);

    auto* modes = new QHBoxLayout;
    for (QToolButton* b : {SpeedButtonKonvHand, SpeedButtonKonvSpis, SpeedButtonKonvSpisBegin, SpeedButtonKonvOff,
                           SpeedButtonKonvNew})
        modes->addWidget(b);
    modes->addStretch();
    modes->addWidget(LabelKovCheck);
    modes->addWidget(CheckBoxKeyKonveyr);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(modes);
    layout->addWidget(LabelKonveyr);
    layout->addLayout(grid);
}

void ConveyorPanel::showEntries(const std::array<std::string, orv::ConveyorEntries>& entries, bool cleared) {
    for (std::size_t k = 0; k < entries.size(); ++k) showEntry(static_cast<int>(k) + 1, entries[k], cleared);
}

// n counts from 1, and the button array from 0. A value outside 1..20 would index past the array.
void ConveyorPanel::showEntry(int n, const std::string& path, bool cleared) {
    const orv::ConveyorCaption caption = orv::conveyorCaption(n, path, cleared);
    QToolButton* b = entryButtons[static_cast<std::size_t>(n - 1)];
    b->setText(QString::fromStdString(caption.text));
    b->setProperty("caption", b->text());  // whole, before any fitting
    b->setProperty("bold", caption.filled);
    fitCaption(b);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, caption.filled ? QColor(0, 0, 128) : QColor(255, 0, 0));
    b->setPalette(pal);
}

// A caption shows whole on its button, its key letter first: the font
// steps down to fit, and a name too wide even so loses its end, never its letter.
void ConveyorPanel::fitCaption(QToolButton* b) {
    // Read from the property, not from text(), which may already be shortened. This way a button
    // that grows wide again gets its full name back.
    const QString caption = b->property("caption").toString();
    if (caption.isEmpty()) return;
    // Starting from the panel's font each time lets the size grow again; starting from the
    // button's own font could only shrink it further.
    QFont font = this->font();
    font.setBold(b->property("bold").toBool());
    // Leaves 6 pixels of the button's width free of text.
    const int room = b->width() - 6;
    font = fittingFont(font, caption, room);
    b->setFont(font);
    const QString shown = fittedText(font, caption, room);
    if (b->text() != shown) b->setText(shown);
}

// A right press assigns a file; only the left button clicks.
bool ConveyorPanel::eventFilter(QObject* watched, QEvent* event) {
    // A resize is only observed here: it goes on to the base class below, so the button still
    // handles it.
    if (event->type() == QEvent::Resize)
        if (auto* b = qobject_cast<QToolButton*>(watched)) fitCaption(b);
    // The type is tested first, because the cast to QMouseEvent is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return QGroupBox::eventFilter(watched, event);
    for (std::size_t k = 0; k < entryButtons.size(); ++k)
        if (watched == entryButtons[k]) {
            emit entryRightPressed(static_cast<int>(k) + 1);
            // Returning true consumes the press, so the button neither goes down nor flips its
            // checked state.
            return true;
        }
    return QGroupBox::eventFilter(watched, event);
}
