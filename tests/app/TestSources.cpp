// Where the addresses come from (option, environment, the settings file's group "sources", built in), that
// group surviving every save byte for byte, and why a report failed as the window and the report mode say it.
#include "BuildConfig.h"
#include "CommandLine.h"
#include "reports/ReportOutput.h"
#include "support/WindowFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

void putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

} // namespace

class TestSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void precedence_data();
    void precedence();
    void savesKeepTheSourcesGroup();
    void addresses_data();
    void addresses();
    void failureCauses_data();
    void failureCauses();
};

void TestSources::precedence_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("settingsFile");
    QTest::addColumn<int>("address"); // 0 weather, 1 NOTAM, 2 site
    QTest::addColumn<QString>("expected");

    // Each level beats every level below it, for each address.
    const QList<std::array<QString, 4>> addresses {
        { u"weather"_s, u"--weather-base"_s, u"VENTORIX_WEATHER_BASE"_s, u"https://tgftp.nws.noaa.gov"_s },
        { u"notam"_s, u"--notam-base"_s, u"VENTORIX_NOTAM_BASE"_s, QStringLiteral(VENTORIX_DEFAULT_NOTAM_BASE) },
        { u"site"_s, u"--site"_s, u"VENTORIX_SITE"_s, QStringLiteral(VENTORIX_DEFAULT_SITE) },
    };
    for (int i = 0; i < 3; ++i) {
        const auto& [key, option, variable, builtIn] = addresses.at(i);
        const QStringList given { option, u"http://option.test"_s };
        const QStringList environment { variable + u"=http://environment.test"_s };
        const QByteArray file = "[sources]\n" + key.toLatin1() + "=http://file.test\n";
        const QByteArray name = key.toLatin1();
        QTest::addRow("%s from its option", name.data()) << given << environment << file << i << given.at(1);
        QTest::addRow("%s from the environment", name.data())
            << QStringList() << environment << file << i << u"http://environment.test"_s;
        QTest::addRow("%s from the settings file", name.data())
            << QStringList() << QStringList() << file << i << u"http://file.test"_s;
        QTest::addRow("%s built in", name.data()) << QStringList() << QStringList() << QByteArray() << i << builtIn;
    }
    // How each level says "nothing here".
    QTest::newRow("an option given empty says none")
        << QStringList { u"--notam-base"_s, QString() } << QStringList()
        << QByteArray("[sources]\nnotam=http://file.test\n") << 1 << QString();
    QTest::newRow("an empty variable says nothing")
        << QStringList() << QStringList { u"VENTORIX_NOTAM_BASE="_s }
        << QByteArray("[sources]\nnotam=http://file.test\n") << 1 << u"http://file.test"_s;
    QTest::newRow("a value in the file is trimmed")
        << QStringList() << QStringList() << QByteArray("[sources]\nnotam=\" http://file.test \"\n") << 1
        << u"http://file.test"_s;
    QTest::newRow("an option's value keeps its own equals signs")
        << QStringList { u"--site=http://option.test/?a=b"_s } << QStringList() << QByteArray() << 2
        << u"http://option.test/?a=b"_s;
    QTest::newRow("the demonstration beats an option")
        << QStringList { u"--demo"_s, u"--notam-base"_s, u"http://option.test"_s } << QStringList() << QByteArray() << 1
        << u"qrc:/demo"_s;
}

void TestSources::precedence()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, settingsFile);
    QFETCH(int, address);
    QFETCH(QString, expected);

    QFile::remove(IniSettingsStore::defaultFilePath());
    if (!settingsFile.isEmpty())
        putFile(IniSettingsStore::defaultFilePath(), settingsFile);
    const CommandLine line = CommandLine::parse(arguments, environment);
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    // The report mode's services, which read the user's settings file as the window's do.
    const RealServices real(RealServices::Kind::OneShot, line.sources);
    const Sources sources = real.services().sources;
    QCOMPARE((QStringList { sources.weatherBase, sources.notamBase, sources.site }).at(address), expected);
}

void TestSources::savesKeepTheSourcesGroup()
{
    // Spacing, quotes, comments, escapes and CR LF: QSettings would write each its own way.
    const QByteArray handWritten = "; written by hand\n[sources]\r\n; my mirror\n"
                                   "weather = \"https://mirror.test/metar\"   ; nearer\n"
                                   "site=http://www.ventorix.fr/%7Eme\nnotam=https://notam.test/\\x41\n\n";
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/kept.ini"_s;
    putFile(path, handWritten + "[Fav]\n0=EGLL\n");
    for (int run = 1; run <= 3; ++run) {
        WindowFixture fixture;
        fixture.serveMetar(u"LFPG"_s, readFixture(u"metar/LFPG.TXT"_s));
        IniSettingsStore settings(path);
        Services services = fixture.services();
        services.settings = &settings;
        MainWindow window(services);
        window.start();
        window.unload();

        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY2(bytes.startsWith(handWritten) && bytes.count("[sources]") == 1, bytes.constData());
        QCOMPARE(IniSettingsStore(path).read(u"Fav"_s, u"1"_s, {}), u"LFPG"_s); // the save itself happened
    }
}

void TestSources::addresses_data()
{
    QTest::addColumn<QString>("base"); // {port}: the test server's; {closed}: a closed port; {folder}: a folder
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("key"); // the failure's key; empty: fetched
    QTest::addColumn<QByteArray>("userAgent"); // the request's, when one is made

    const QString site = u"http://www.ventorix.fr"_s;
    const QByteArray agent = "Ventorix/3.0.0 (+http://www.ventorix.fr)";
    // Scheme, host, port and path make a base; the report's path follows it.
    QTest::newRow("server") << u"http://127.0.0.1:{port}"_s << site << false << QString() << agent;
    QTest::newRow("server and path") << u"http://127.0.0.1:{port}/mirror/"_s << site << false << QString() << agent;

    // Anything else sends the path elsewhere, or asks what is no report: refused before anything is asked; so
    // are the built-in samples without --demo.
    const QList<std::pair<const char*, QString>> refused { { "fragment", u"http://127.0.0.1:{port}/mirror#frag"_s },
        { "query", u"http://127.0.0.1:{port}/mirror?x=1"_s }, { "data address", u"data:text/plain,METAR"_s },
        { "ftp address", u"ftp://127.0.0.1:{port}/"_s }, { "script address", u"javascript:alert(1)"_s },
        { "relative path", u"data/observations"_s }, { "path without a scheme", u"/tmp"_s },
        { "port past 65535", u"http://127.0.0.1:99999"_s }, { "port zero", u"http://127.0.0.1:0"_s },
        { "samples spelled qrc:///demo", u"qrc:///demo"_s }, { "samples spelled qrc:/demo", u"qrc:/demo"_s } };
    for (const auto& [name, base] : refused)
        QTest::newRow(name) << base << site << false << u"invalid-address"_s << QByteArray();
    // Only --demo serves them, under the demonstration's title and stopped clock.
    QTest::newRow("samples by --demo") << QString() << site << true << QString() << QByteArray();

    // A local folder gives plain files only: a pipe would hold the program in open() for ever.
    QTest::newRow("pipe in a local folder") << u"file://{folder}"_s << site << false << u"not-found"_s << QByteArray();

    // What a server does wrong is told as what it is.
    QTest::newRow("redirect loop") << u"http://127.0.0.1:{port}/loop"_s << site << false << u"redirect-loop"_s << agent;
    QTest::newRow("compressed answer that inflates past the cap")
        << u"http://127.0.0.1:{port}/bomb"_s << site << false << u"too-large"_s << agent;

    // The site reaches every request's User-Agent only as a short plain web address without its password,
    // and a password in a base reaches no log.
    QTest::newRow("site of 100 KB") << u"http://127.0.0.1:{port}"_s << u"http://%1.test"_s.arg(QString(100000, u'a'))
                                    << false << QString() << QByteArray("Ventorix/3.0.0");
    QTest::newRow("site that is no web address")
        << u"http://127.0.0.1:{port}"_s << u"file:///etc"_s << false << QString() << QByteArray("Ventorix/3.0.0");
    QTest::newRow("site with a password")
        << u"http://127.0.0.1:{port}"_s << u"http://me:S3cret@www.ventorix.fr"_s << false << QString() << agent;
    QTest::newRow("base with a password")
        << u"http://pilot:S3cret@127.0.0.1:{closed}"_s << site << false << u"refused"_s << QByteArray();
}

void TestSources::addresses()
{
    QFETCH(QString, base);
    QFETCH(QString, site);
    QFETCH(bool, demo);
    QFETCH(QString, key);
    QFETCH(QByteArray, userAgent);

    TestHttpServer server;
    const QString path = u"/data/observations/metar/decoded/LFPG.TXT"_s;
    for (const QString& prefix : { QString(), u"/mirror"_s })
        server.setBody(prefix + path, readFixture(u"metar/LFPG.TXT"_s));
    server.setReply(u"/loop"_s + path, { 302, {}, "/loop" + path.toLatin1(), false, 0 });
    // 64 MiB of zeros in some 64 KiB: over the cap once inflated, however Qt counts.
    static const QByteArray bomb = [] {
        const QByteArray packed = qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4);
        return "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + QByteArray::number(packed.size())
            + "\r\nConnection: close\r\n\r\n" + packed;
    }();
    server.setRawReply(u"/bomb"_s + path, bomb);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(u"data/observations/metar/decoded"_s));
    QVERIFY(::mkfifo(QFile::encodeName(folder.path() + path).constData(), 0600) == 0);
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = closed.serverPort();
    closed.close();

    QFile::remove(IniSettingsStore::defaultFilePath());
    GivenSources given;
    given.weatherBase = QString(base)
                            .replace(u"{port}"_s, QString::number(server.port()))
                            .replace(u"{closed}"_s, QString::number(closedPort))
                            .replace(u"{folder}"_s, folder.path());
    given.site = site;
    given.demo = demo;
    const RealServices real(RealServices::Kind::OneShot, given);
    const Services services = real.services();
    QCOMPARE(SourceAddress::isDemo(services.sources), demo);
    QTemporaryDir work;
    static QStringList logged;
    logged.clear();
    QLoggingCategory::setFilterRules(u"ventorix.*=true"_s);
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& line) { logged.append(line); });
    const DownloadResult result = services.downloader->download(
        SourceAddress::metar(services.sources.weatherBase, u"LFPG"_s), work.filePath(u"V.txt"_s));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QString log = logged.join(u'\n');
    QCOMPARE(Failure::key(result.failure()), key);
    if (key == u"invalid-address")
        QVERIFY(server.requests().isEmpty());
    if (!userAgent.isEmpty()) {
        QVERIFY(!server.headers().isEmpty());
        QVERIFY2(server.headers().first().contains("\r\nUser-Agent: " + userAgent + "\r\n"),
            server.headers().first().left(300).constData());
    }
    QVERIFY2(!log.contains(u"S3cret"_s) && !result.error.contains(u"S3cret"_s), qPrintable(log));
    if (key == u"refused")
        QVERIFY2(log.contains(u"http://127.0.0.1:"_s), qPrintable(log));
}

void TestSources::failureCauses_data()
{
    QTest::addColumn<QString>("base"); // of the server asked, with a closed port and a plain server's port
    QTest::addColumn<int>("type"); // 0 METAR, 1 TAF, 2 NOTAM
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("why"); // the report area's second line

    const QString local = u"local"_s; // the fixture's server on 127.0.0.1
    QTest::newRow("report unknown to the server")
        << local << 0 << u"LFXX"_s << u"not-found"_s
        << u"METAR de LFXX : le serveur ne connaît pas ce bulletin (erreur HTTP 404)."_s;
    QTest::newRow("server error") << local << 1 << u"LFPG"_s << u"http-500"_s
                                  << u"TAF de LFPG : le serveur a répondu par une erreur (HTTP 500)."_s;
    QTest::newRow("answer too large")
        << local << 0 << u"EGLL"_s << u"too-large"_s
        << u"METAR de EGLL : la réponse du serveur est trop volumineuse pour être un bulletin."_s;
    QTest::newRow("no answer in time") << local << 0 << u"LFPO"_s << u"timeout"_s
                                       << u"METAR de LFPO : le serveur 127.0.0.1 n'a pas répondu à temps."_s;
    QTest::newRow("server that trickles its answer")
        << local << 0 << u"LFBD"_s << u"timeout"_s
        << u"METAR de LFBD : le serveur 127.0.0.1 n'a pas répondu à temps."_s;
    QTest::newRow("local source without the report") << u"file://{folder}"_s << 1 << u"LFBO"_s << u"not-found"_s
                                                     << u"TAF de LFBO : la source ne contient pas ce bulletin."_s;
    QTest::newRow("redirect loop")
        << u"http://127.0.0.1:{port}/loop"_s << 0 << u"LFPG"_s << u"redirect-loop"_s
        << u"METAR de LFPG : le serveur 127.0.0.1 renvoie la demande d'adresse en adresse sans fin (boucle de "
           u"redirections)."_s;
    QTest::newRow("host name not found")
        << u"http://ventorix-test.invalid"_s << 0 << u"LFPG"_s << u"host-not-found"_s
        << u"METAR de LFPG : le nom du serveur ventorix-test.invalid est introuvable."_s;
    QTest::newRow("connection refused") << u"http://127.0.0.1:{closed}"_s << 1 << u"LFPG"_s << u"refused"_s
                                        << u"TAF de LFPG : le serveur 127.0.0.1 a refusé la connexion."_s;
    QTest::newRow("secure connection failed")
        << u"https://127.0.0.1:{plain}"_s << 0 << u"LFPG"_s << u"tls"_s
        << u"METAR de LFPG : la connexion sécurisée (TLS) avec 127.0.0.1 a échoué."_s;
    // These ask no server at all.
    QTest::newRow("address with a fragment")
        << u"http://127.0.0.1:{port}/ok#frag"_s << 0 << u"LFPG"_s << u"invalid-address"_s
        << u"METAR de LFPG : l'adresse de la source n'est pas valable : seules http://serveur[:port][/chemin], "
           u"https://… et file:///dossier sont acceptées, sans « ? » ni « # »."_s;
    QTest::newRow("not a station code")
        << local << 0 << u"../LFPG"_s << u"invalid-code"_s
        << u"METAR de « ../LFPG » : ce n'est pas un code de station (1 à 8 lettres ou chiffres)."_s;
    QTest::newRow("no NOTAM source") << QString() << 2 << u"LFPG"_s << u"no-source"_s
                                     << u"Indiquez-en une dans le fichier de réglages, section [sources], clé notam "
                                        "(par exemple notam=https://notam.example.org), ou avec l'option "
                                        "--notam-base URL."_s;
}

void TestSources::failureCauses()
{
    QFETCH(QString, base);
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(QString, error);
    QFETCH(QString, why);

    WindowFixture fixture;
    fixture.server.setReply(u"/data/forecasts/taf/stations/LFPG.TXT"_s, { 500, "oops", {}, false, 0 });
    fixture.server.setReply(u"/data/observations/metar/decoded/LFPO.TXT"_s, { 200, {}, {}, true, 0 });
    fixture.serveMetar(u"EGLL"_s, QByteArray(64 * 1024, 'x'));
    // A byte every tenth of a second: never silent for long, done only well past the deadline.
    fixture.server.setRawReply(u"/data/observations/metar/decoded/LFBD.TXT"_s,
        "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n", "x", std::chrono::milliseconds(100));
    const QByteArray loop = "/loop/data/observations/metar/decoded/LFPG.TXT";
    fixture.server.setReply(QString::fromLatin1(loop), { 302, {}, loop, false, 0 });
    QTemporaryDir folder;
    // Answers at once in plain text, so a TLS handshake meets no TLS at all.
    QTcpServer plain;
    plain.listen(QHostAddress::LocalHost, 0);
    connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        QTcpSocket* socket = plain.nextPendingConnection();
        socket->write("HTTP/1.1 400 Bad Request\r\n\r\n");
        socket->disconnectFromHost();
    });
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = closed.serverPort();
    closed.close();

    NetworkDownloader downloader(std::chrono::milliseconds(1500), 16 * 1024);
    Services services = fixture.services();
    services.downloader = &downloader;
    if (base != u"local") {
        (type == 2 ? services.sources.notamBase : services.sources.weatherBase)
            = QString(base)
                  .replace(u"{closed}"_s, QString::number(closedPort))
                  .replace(u"{plain}"_s, QString::number(plain.serverPort()))
                  .replace(u"{port}"_s, QString::number(fixture.server.port()))
                  .replace(u"{folder}"_s, folder.path());
    }
    MainWindow window(services);
    window.selectReportTypeQuietly(kReportTypes.at(static_cast<size_t>(type)));
    window.showReport(code);

    const QStringList lines = control<QTextEdit>(window, u"reportArea"_s)->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0),
        error == u"no-source" ? u"Aucune source de NOTAM n'est configurée (NOTAM de LFPG)."_s
                              : u"Connexion à internet ..."_s);
    QCOMPARE(lines.at(1), why);
    const QJsonObject report
        = QJsonDocument::fromJson(ReportOutput::json(window.briefing().report, StationInfo { code, {}, {}, {} }))
              .object();
    QCOMPARE(report[u"error"_s].toString(), error);
    // A failed NOTAM request shows its banner whatever the cause; a code or a source that is not there asks nothing.
    QCOMPARE(report[u"bannerVisible"_s].toBool() && report[u"banner"_s] == u"X"_s, type == 2);
    if (error == u"invalid-code" || error == u"no-source" || error == u"invalid-address")
        QVERIFY(fixture.server.requests().isEmpty());
}

QTEST_MAIN(TestSources)
#include "TestSources.moc"
