#include <QDir>
#include <QTest>

#include <Vk_Records/Database.h>

#include "Address.h"
#include "OfficeFolder.h"
#include "support/TestMain.h"

using namespace VkTests;
using Vk_Records::AddressOf;

class TestAddress : public QObject {
    Q_OBJECT

private slots:
    void Files_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::newRow("absolute") << QStringLiteral("sqlite:/a/b.db") << QStringLiteral("/a/b.db");
        QTest::newRow("relative") << QStringLiteral("sqlite:b.db")
                                  << QDir::current().absoluteFilePath(QStringLiteral("b.db"));
        QTest::newRow("any characters") << QStringLiteral("sqlite:/Учёт №1/а %20?#;.db")
                                        << QStringLiteral("/Учёт №1/а %20?#;.db");
    }
    void Files() {
        QFETCH(QString, text);
        QFETCH(QString, file);
        const auto address = AddressOf(text);
        QVERIFY(!address.IsServer);
        QCOMPARE(address.File, file);
        QCOMPARE(address.Shown, file);
    }

    void Server() {
        const auto address =
            AddressOf(QStringLiteral("postgresql://keeper:se%40cret@db.example:6543/"
                                     "office?sslmode=require&application_name=vk"));
        QVERIFY(address.IsServer);
        QCOMPARE(address.Host, QStringLiteral("db.example"));
        QCOMPARE(address.Port, 6543);
        QCOMPARE(address.User, QStringLiteral("keeper"));
        QCOMPARE(address.Password, QStringLiteral("se@cret"));
        QCOMPARE(address.Database, QStringLiteral("office"));
        QCOMPARE(address.Options, QStringLiteral("sslmode=require;application_name=vk;"));
        QCOMPARE(address.Shown, QStringLiteral("postgresql://keeper@db.example:6543/office"));
    }

    void ServerWithTheLeast() {
        const auto address = AddressOf(QStringLiteral("postgresql://server/office"));
        QCOMPARE(address.Host, QStringLiteral("server"));
        QCOMPARE(address.Port, -1);
        QCOMPARE(address.User + address.Password + address.Options, QString());
        QCOMPARE(AddressOf(QStringLiteral("postgresql:///office?host=/run/db")).Host,
                 QStringLiteral("/run/db"));
    }

    void Bad_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        for (const char *text :
             {"", "office.db", "sqlite:", "sqlite::memory:", "mysql://a/b", "postgresql://server",
              "postgresql://server/", "postgresql://server/a/b"})
            QTest::newRow(text) << QString::fromLatin1(text) << QString::fromLatin1(text);
        QTest::newRow("blank in an option") << QStringLiteral("postgresql://u:p@s/d?options=a%20b")
                                            << QStringLiteral("postgresql://u@s/d");
        QTest::newRow("no port") << QStringLiteral("postgresql://u:geheim@s:port/d")
                                 << QStringLiteral("postgresql://…s:port/d");
    }
    void Bad() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const auto failure = RaisedBy([&] { Vk_Records::OpenDatabase(text); });
        QCOMPARE(failure.Number(), qint32(Vk_Records::DatabaseAddressBad));
        QCOMPARE(failure.Description(),
                 QStringLiteral("Адрес базы данных \"%1\" не распознан. Укажите адрес вида "
                                "\"sqlite:/папка/office.db\" или \"postgresql://имя@сервер/база\".")
                     .arg(shown));
        QCOMPARE(failure.Source(), QStringLiteral("Vk_Records"));
    }
};

VK_TEST_CLASS(TestAddress);

#include "TestAddress.moc"
