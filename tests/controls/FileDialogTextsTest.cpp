// The console's file dialog on a system whose locale is not Russian
// (LANG=C.UTF-8, as under systemd): its buttons, labels and the files'
// dates read in the console's language, and it has room for its columns.
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "controls/Dialogs.h"

class FileDialogTextsTest : public QObject {
    Q_OBJECT

private slots:
    void theSaveDialogSpeaksRussianWhateverTheSystemLocale() {
        QVERIFY(installRussianQtTexts());
        QTemporaryDir dir;
        const QString show = dir.filePath(QStringLiteral("Demo.orv"));
        {
            QFile f(show);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(81920, '\0'));
            f.setFileTime(QDateTime(QDate(2027, 1, 4), QTime(23, 7, 8)), QFileDevice::FileModificationTime);
        }
        QtDialogs dialogs;
        FileDialogSpec spec;
        spec.filter = QStringLiteral("Файлы DMX Orvantis  (*.orv)|*.orv");
        spec.directory = dir.path();
        spec.defaultSuffix = QStringLiteral("orv");
        QString checked;
        // The dialog runs modal: it is looked at while it is up, then cancelled.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* model = dialog->findChild<QFileSystemModel*>();
            const auto waited = [&] {
                for (int i = 0; i < 200 && model && !model->index(show).isValid(); ++i) QTest::qWait(10);
                QTest::qWait(100);
            };
            waited();
            const QString date = model ? model->index(show).siblingAtColumn(3).data().toString() : QString();
            QStringList buttons;
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
            checked = date + QStringLiteral("|") + buttons.join(QLatin1Char(',')) + QStringLiteral("|") +
                      QString::number(dialog->width());
            dialog->reject();
        });
        QCOMPARE(dialogs.saveFile(nullptr, spec), QString());
        const QStringList parts = checked.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 3);
        QVERIFY2(parts[0].startsWith(QStringLiteral("04.01.2027")), qPrintable(parts[0]));
        QVERIFY2(parts[1].contains(QStringLiteral("Сохранить")) && parts[1].contains(QStringLiteral("Отмена")),
                 qPrintable(parts[1]));
        QVERIFY2(parts[2].toInt() >= 820, qPrintable(parts[2]));
    }
};

// As the program starts: the dates' language is chosen before the application is made.
int main(int argc, char** argv) {
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_TIME");
    useConsoleLanguageForDates();
    QApplication app(argc, argv);
    FileDialogTextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FileDialogTextsTest.moc"
