#include <random>

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <Vk_Records/Database.h>

#include "Address.h"
#include "OfficeFolder.h"
#include "support/TestMain.h"

using namespace VkTests;
using Vk_Records::AddressOf;

namespace {

/// No text may hold any of these.
const QStringList theSecrets = {QStringLiteral("Qx7Zk"), QStringLiteral("vW9Jd"),
                                QStringLiteral("yG4Hp")};

/// Addresses with a password, which stands for the "~", right and wrong ones.
constexpr const char *theTemplates[] = {
    "postgresql://user:~@host/db",
    "postgres://user:~@host:5432/db?sslmode=require",
    "PostgreSQL://:~@host/db/more",
    " postgres://user:~@host",
    "postgresql:/user:~@host/db",
    "postgresql:user:~@host/db",
    "postgresql//user:~@host/db",
    "postgresql://user:~",
    "postgresql://user:~/db",
    "postgresql://user:12~@host/db",
    "postgresql://user:12/~@host/db",
    "postgresql://user:12/~@host",
    "postgresql://user:12?~@host/db",
    "postgresql://user:12#~@host/db",
    "postgresql://user%3A~@host/db",
    "postgresql://host/db?user=me&password=~",
    "postgresql://host/db?password=~&sslmode=a b",
    "postgresql://host/db?password=~#part",
    "postgresql://u@host/db?sslpassword=~",
    "postgresql://host/a/b?password=~",
    "sqlite://user:~@host/db",
    "sqlite:postgresql://user:~@host/db",
    "sqlite:user:~@host/db",
    "sqlite:/office.db?password=~",
    "sqlite:host=host password=~",
    "mysql://user:~@host/db",
    "user:~@host/db",
    "host=host user=user password=~",
};

class Chance {
public:
    explicit Chance(unsigned aSeed) : theNumbers(aSeed) {}
    qsizetype Below(qsizetype aBound) {
        return static_cast<qsizetype>(theNumbers() % static_cast<unsigned long>(aBound));
    }
    QChar OneOf(const QString &aSigns) { return aSigns[Below(aSigns.size())]; }

private:
    std::mt19937 theNumbers;
};

QString Password(Chance &rChance) {
    QString password;
    for (const QString &secret : theSecrets) {
        password += secret;
        if (rChance.Below(2) == 0) password += rChance.OneOf(QStringLiteral("@:/?#%& =;\\\"'+[]"));
    }
    return password;
}

/// What slips of the hand do to an address. What tells that a password follows stays: without it
/// nobody could.
QString Slipped(QString aTemplate, Chance &rChance) {
    static const QRegularExpression sign(QStringLiteral("(password=|:|:12|%3A)~"));
    for (auto slips = rChance.Below(3); slips > 0; --slips) {
        const auto place = rChance.Below(aTemplate.size());
        const auto kept = sign.match(aTemplate);
        if (place >= kept.capturedStart() && place < kept.capturedEnd()) continue;
        const QChar old = aTemplate[place];
        if (rChance.Below(2) == 0)
            aTemplate.insert(place, rChance.OneOf(QStringLiteral("/:@?#% &=.x\n")));
        else if (old.isLetter() || old == u'/')
            aTemplate.remove(place, 1);
    }
    return aTemplate;
}

}  // namespace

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
        QTest::newRow("signs of a server")
            << QStringLiteral("sqlite:/a@disk:1/b.db") << QStringLiteral("/a@disk:1/b.db");
        QTest::newRow("leading blank, capitals")
            << QStringLiteral(" SQLite:/a/b.db") << QStringLiteral("/a/b.db");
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

    void OtherFormsOfAServer_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short scheme") << QStringLiteral("postgres://u:p@s/d") << QStringLiteral("p")
                                      << QStringLiteral("postgres://u@s/d");
        QTest::newRow("capitals") << QStringLiteral("POSTGRES://u:p@s/d") << QStringLiteral("p")
                                  << QStringLiteral("postgres://u@s/d");
        QTest::newRow("blanks around")
            << QStringLiteral(" \tpostgresql://u:p@s/d\n") << QStringLiteral("p")
            << QStringLiteral("postgresql://u@s/d");
        QTest::newRow("user and password as options")
            << QStringLiteral("postgresql://s/d?user=u&password=p%20%3B%27q")
            << QStringLiteral("p ;'q") << QStringLiteral("postgresql://u@s/d");
        QTest::newRow("escaped colon") << QStringLiteral("postgresql://u%3Ap@s/d") << QString()
                                       << QStringLiteral("postgresql://u@s/d");
    }
    void OtherFormsOfAServer() {
        QFETCH(QString, text);
        QFETCH(QString, password);
        QFETCH(QString, shown);
        const auto address = AddressOf(text);
        QVERIFY(address.IsServer);
        QCOMPARE(address.Host + address.Database, QStringLiteral("sd"));
        QCOMPARE(address.User.section(u':', 0, 0), QStringLiteral("u"));
        QCOMPARE(address.Password, password);
        QCOMPARE(address.Options, QString());
        QCOMPARE(address.Shown, shown);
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
                                 << QStringLiteral("postgresql://…");
        QTest::newRow("one slash")
            << QStringLiteral("postgresql:/user:geheim@s/d") << QStringLiteral("postgresql:…");
        QTest::newRow("blank in the password")
            << QStringLiteral("postgresql://s/d?password=ge heim")
            << QStringLiteral("postgresql://…");
        QTest::newRow("slash in the password")
            << QStringLiteral("postgresql://u:12/ss@s/d") << QStringLiteral("postgresql://…");
        QTest::newRow("slash in the password, no database")
            << QStringLiteral("postgresql://u:12/ss@s") << QStringLiteral("postgresql://…");
        QTest::newRow("fragment") << QStringLiteral("postgresql://s/d?password=ge#heim")
                                  << QStringLiteral("postgresql://…");
        QTest::newRow("other kind")
            << QStringLiteral("mysql://u:geheim@s/d") << QStringLiteral("…");
        QTest::newRow("server as a file")
            << QStringLiteral("sqlite://u:geheim@s/d") << QStringLiteral("sqlite://…");
        QTest::newRow("zero in the password")
            << QStringLiteral("postgresql://u:p%00q@s/d") << QStringLiteral("postgresql://…");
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

    void NoTextHoldsAPassword() {
        int refused = 0;
        for (unsigned seed = 0; seed < 20000; ++seed) {
            Chance chance(seed);
            const auto row = static_cast<std::size_t>(chance.Below(std::ssize(theTemplates)));
            const QString form = Slipped(QString::fromLatin1(theTemplates[row]), chance);
            const QString text = QString(form).replace(u'~', Password(chance));
            QString seen;
            try {
                const auto address = AddressOf(text);
                seen = address.Shown;
            } catch (const Vk_DocQuery::Failure &) {
                // Opening goes no further than the address, so that no server is asked.
                const auto failure = RaisedBy([&] { Vk_Records::OpenDatabase(text); });
                QCOMPARE(failure.Number(), qint32(Vk_Records::DatabaseAddressBad));
                seen = failure.Source() + failure.Description() + QString::fromUtf8(failure.what());
                ++refused;
            }
            for (const QString &secret : theSecrets) {
                if (seen.contains(secret))
                    QFAIL(qUtf8Printable(
                        QStringLiteral("%1: %2 shows %3").arg(seed).arg(text, seen)));
            }
        }
        QVERIFY2(refused > 10000 && refused < 19800, qPrintable(QString::number(refused)));
    }
};

VK_TEST_CLASS(TestAddress);

#include "TestAddress.moc"
