// Every named control on every page of the main window and in its other
// windows shows its whole text: no caption, label or status cut off.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "editors/HandScan.h"
#include "effects/Static.h"
#include "show/SettingsFile.h"
#include "console/ColumnCaptions.h"
#include "tests/console/ConsoleFixture.h"

namespace {

// How much wider a control's text is than the room it has; 0 when it fits.
int overflow(const QWidget* w) {
    // A header that draws each caption over its column: each within the
    // header, none running into the next.
    if (auto* captions = qobject_cast<const ColumnCaptions*>(w)) {
        int over = 0, right = 0;
        for (const QRect& r : captions->captionRects()) {
            over = std::max({over, right - r.left(), r.right() - captions->width()});
            right = r.right() + 1;
        }
        return over;
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()) return 0;
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return 0;
        const int room = label->contentsRect().width() - 2 * label->margin() - (label->indent() > 0 ? label->indent() : 0);
        int widest = 0;
        for (const QString& line : label->text().split('\n')) widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        return std::max(0, widest - room);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return 0;
        auto* tool = qobject_cast<const QToolButton*>(w);
        if (tool && !tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return 0;
        const int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
        int room = button->width() - 4;  // the frame
        // A box's own size hint counts its indicator and spacing as its style (sheet) draws them.
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
            room = button->width() - (button->sizeHint().width() - needed);
        else if (!button->icon().isNull())
            room -= button->iconSize().width() + 4;
        return std::max(0, needed - room);
    }
    return 0;
}

QStringList cutTexts(QWidget* root) {
    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible()) continue;
        if (const int by = overflow(w); by > 0) cut << QStringLiteral("%1 \"%2\" by %3 px").arg(w->objectName(), [w] {
            if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
            return static_cast<QAbstractButton*>(w)->text();
        }()).arg(by);
    }
    return cut;
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    // Conveyor entries with names of seven letters, and an interface the
    // driver cannot describe: the longest captions and status the console shows.
    void everyNamedTextFitsOnEveryPage() {
        orv::Settings s;
        for (std::size_t k = 0; k < s.conveyor.size(); ++k) s.conveyor[k] = k % 2 ? "/shows/Шоу с с.orv" : "/shows/ЖШЩЖШЩМ.orv";
        orv::WriteIniFile(fx_.inShowDir(QStringLiteral("Orvy.ini")).toStdString(), s);
        auto driver = std::make_unique<orv::test::FakeDriver>();
        driver->countStatus = 4;
        TBaseForm& f = fx_.start(std::move(driver));
        f.showInterfaceStatus();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStringList cut;
        auto* input = f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"));
        auto* utility = f.findChild<QTabWidget*>(QStringLiteral("PageControlUst"));
        auto* tempo = f.findChild<QTabWidget*>(QStringLiteral("PageControlTemp"));
        for (int i = 0; i < input->count(); ++i) {
            input->setCurrentIndex(i);
            for (QTabWidget* tabs : {utility, tempo})
                for (int j = 0; j < tabs->count(); ++j) {
                    tabs->setCurrentIndex(j);
                    QCoreApplication::processEvents();
                    cut << cutTexts(&f);
                }
        }
        for (QWidget* window : {static_cast<QWidget*>(&f.staticForm()), static_cast<QWidget*>(&f.handScan())}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            cut << cutTexts(window);
            window->hide();
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }
};

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
