#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <Vk_Records/Database.h>

#include "support/RaisedBy.h"
#include "support/TestMain.h"

using namespace VkTests;

/// A system where no driver of any database is installed. Drivers once found stay, so that this
/// needs a program of its own.
class TestMissingDrivers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setLibraryPaths({}); }

    void Named_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("file") << QStringLiteral("sqlite:/absent/office.db")
                              << QStringLiteral(
                                     "База данных \"/absent/office.db\" не открыта: в системе нет "
                                     "драйвера SQLite для Qt. Установите его и повторите.");
        QTest::newRow("server")
            << QStringLiteral("postgresql://u:secret@localhost/office")
            << QStringLiteral(
                   "База данных \"postgresql://u@localhost/office\" не открыта: в системе нет "
                   "драйвера PostgreSQL для Qt. Установите его и повторите.");
    }
    void Named() {
        QFETCH(QString, address);
        QFETCH(QString, text);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("driver not loaded")));
        const Vk_DocQuery::Failure failure = RaisedBy([&] { Vk_Records::OpenDatabase(address); });
        QCOMPARE(failure.Description(), text);
        QCOMPARE(failure.Number(), qint32(Vk_Records::DatabaseUnreachable));
    }
};

VK_TEST_CLASS(TestMissingDrivers);

#include "TestMissingDrivers.moc"
