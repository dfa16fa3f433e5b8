/*
 * Draws many labels' texts from one overlay widget and repaints as few pixels as it can. place()
 * works out where each label lies, setText() compares a label's new picture with the one last
 * painted and requests the difference, and paintEvent() draws from the kept pictures. The vectors
 * run in parallel: index k means the same label in each. The event filter brings the overlay back
 * in line when a label or its row moves or changes its look.
 */
#include "console/LevelColumn.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "console/ChangedArea.h"
#include "console/NumberLabel.h"

LevelColumn::LevelColumn(std::span<NumberLabel* const> labels, QWidget* parent)
    : QWidget(parent),
      labels_(labels.begin(), labels.end()),
      places_(labels.size()),
      pictures_(labels.size()),
      shown_(labels.size()) {
    setAttribute(Qt::WA_OpaquePaintEvent);           // covers its whole rectangle: nothing beneath repaints
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks and hints reach the labels
    for (NumberLabel* label : labels_) {
        Q_ASSERT(parent->isAncestorOf(label));
        label->setUpdatesEnabled(false);  // painted here
        label->installEventFilter(this);
        label->parentWidget()->installEventFilter(this);  // a row moved moves its label
    }
    // Above the parent's other children, or the rows would cover the painted levels.
    raise();
    place();
}

void LevelColumn::setText(int k, const QString& text) {
    const auto i = static_cast<std::size_t>(k);
    NumberLabel* label = labels_[i];
    if (label->text() == text) return;
    label->setText(text);
    pictures_[i] = label->keptPicture();
    // Compared with what was last painted, not with the text set before: if 127 is shown and 128,
    // then 129 arrive before a paint, the second call compares 129 with 127.
    const bool bothKnown = !pictures_[i].isNull() && !shown_[i].isNull();
    // A level's digits keep their places: mostly only the last one or two change.
    const QRect changed = bothKnown ? knownChangedArea(shown_[i], pictures_[i], Qt::Horizontal).boundingRect()
                                    : QRect(QPoint(0, 0), places_[i].size());
    if (!changed.isEmpty()) update(changed.translated(places_[i].topLeft()));
}

bool LevelColumn::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        // A label that looks different: draw it afresh.
        for (std::size_t k = 0; k < labels_.size(); ++k)
            if (watched == labels_[k]) {
                // Without a kept picture paintEvent() has the label draw itself; without a shown
                // one setText() requests the whole place.
                pictures_[k] = shown_[k] = QImage();
                update(places_[k]);
            }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LevelColumn::place() {
    QWidget* parent = parentWidget();
    QRect bounds;
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        NumberLabel* label = labels_[k];
        places_[k] = label->isVisibleTo(parent) ? QRect(label->mapTo(parent, QPoint(0, 0)), label->size()) : QRect();
        bounds |= places_[k];
    }
    QRegion covered;
    for (QRect& r : places_) {
        // From the parent's coordinates to this widget's: with bounds starting at (100, 40), a
        // label at (130, 40) lands at (30, 0). A hidden label's rectangle stays empty.
        r.translate(-bounds.topLeft());
        covered += r;
    }
    gaps_ = QRegion(QRect(QPoint(0, 0), bounds.size())) - covered;
    // Everything is drawn afresh.
    for (std::size_t k = 0; k < labels_.size(); ++k) pictures_[k] = shown_[k] = QImage();
    setGeometry(bounds);
    update();
}

void LevelColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        if (places_[k].isEmpty() || !event->region().intersects(places_[k])) continue;
        // Clipped to its own place: a picture drawn through a clip of many
        // pieces takes the painter's slow path.
        painter.setClipRect(places_[k]);
        if (pictures_[k].isNull()) {
            labels_[k]->drawOn(painter, places_[k].topLeft());
            pictures_[k] = labels_[k]->keptPicture();
        } else {
            painter.drawImage(places_[k].topLeft(), pictures_[k]);
        }
        shown_[k] = pictures_[k];
    }
    // The gaps lie outside the last label's clip. They must be filled because the opaque attribute
    // promises Qt that every pixel is painted.
    painter.setClipping(false);
    for (const QRect& r : gaps_ & event->region()) painter.fillRect(r, palette().window());
}
