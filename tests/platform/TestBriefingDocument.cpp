// The briefing document that save, print, PDF export and the report mode all write: heading and body as plain
// text, colours and weights in HTML, searchable PDF pages; and saves that fail, leaving the earlier file whole.
#include "briefing/BriefingFile.h"
#include "stations/StationTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

struct Styled
{
    QString text;
    QString colour; ///< as HTML writes it: "#c00000"
    bool bold = false;
};

// A report whose text is made of @p runs, each but the plain ones a span of its own.
DecodedReport shown(const QString& title, bool stale, const QString& banner, const QList<TextRun>& runs)
{
    DecodedReport report;
    report.title = title;
    report.stale = report.bannerShown = stale;
    report.banner = banner;
    for (const TextRun& run : runs) {
        if (run.rgb != 0 || run.bold || run.pointSize != Reports::kReportPoints)
            report.spans.append(StyleSpan { report.text.size(), run.text.size(), run.bold, run.rgb, run.pointSize });
        report.text += run.text;
    }
    return report;
}

QString tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestBriefingDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameBriefingInEveryFormat_data();
    void sameBriefingInEveryFormat();
    void savedToTarget_data();
    void savedToTarget();
    void spooled_data();
    void spooled();
};

void TestBriefingDocument::sameBriefingInEveryFormat_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<DecodedReport>("report");
    QTest::addColumn<QDateTime>("fetchedAt");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("heading"); // the plain text before the report's own
    QTest::addColumn<QList<Styled>>("styled");
    QTest::addColumn<int>("pages");

    const QString metarAddress = u"http://meteo.test/data/observations/metar/decoded/LFPG.TXT"_s;
    // The banner of a current report keeps its text while hidden: it must not reach the briefing.
    QTest::newRow("current METAR of a known station")
        << u"LFPG"_s
        << shown(u"METAR de 1930 UTC"_s, false, u"METAR Périmé"_s,
               { { u"Vent:"_s, 0x0000C0, true, 8.5 }, { u" du NW (310 degrés)\r\n"_s, 0, false, 8.5 },
                   { u"10°C"_s, 0xC00000, true, 14 } })
        << QDateTime(QDate(2026, 12, 7), QTime(9, 0), Qt::UTC) << u"http://meteo.test/"_s
        << u"LFPG — France, Paris\nMETAR de 1930 UTC\nObtenu le 07/12/2026 à 09:00 UTC\nSource : http://meteo.test/"_s
        << QList<Styled> { { u"LFPG — France, Paris"_s, u"#0000c0"_s, true }, { u"Vent:"_s, u"#0000c0"_s, true },
               { u" du NW (310 degrés)"_s, u"#000000"_s, false }, { u"10°C"_s, u"#c00000"_s, true } }
        << 1;

    // A time read from a local clock is written in UTC; a password in the address is never shown.
    QTest::newRow("stale TAF fetched at a local time from an address with a password")
        << u"EGLL"_s
        << shown(u"TAF de EGLL du 15 à 12h00 au 16 à 18h00"_s, true, u"TAF Périmé"_s,
               { { u"TAF EGLL 151100Z\r\n"_s, 0, false, 8.5 }, { u"T° Maxi: 18°"_s, 0xC00000, true, 8.5 } })
        << QDateTime(QDate(2026, 12, 7), QTime(10, 30), Qt::OffsetFromUTC, 3600)
        << u"http://pilot:S3cret@meteo.test/taf?x=1"_s
        << u"EGLL — United Kingdom, London\nTAF Périmé\nTAF de EGLL du 15 à 12h00 au 16 à 18h00\n"
           u"Obtenu le 07/12/2026 à 09:30 UTC\nSource : http://meteo.test/taf?x=1"_s
        << QList<Styled> { { u"TAF Périmé"_s, u"#ff0000"_s, true }, { u"T° Maxi: 18°"_s, u"#c00000"_s, true } } << 1;

    // Neither fetch time nor address is known after a failed request: those lines are left out.
    QString notams;
    for (int n = 1001; n <= 1400; ++n)
        notams += u"ZZZZ A%1/26 TWY W3 CLSD BTN RWY 08R/26L ET TWY W4, FERMÉ POUR TRAVAUX.\r\n\r\n"_s.arg(n);
    QTest::newRow("400 NOTAMs of a station the directory does not know, not fetched")
        << u"ZZZZ"_s << shown(u"Notams"_s, false, QString(), { { notams, 0, false, 8.5 } }) << QDateTime() << QString()
        << u"ZZZZ\nNotams"_s << QList<Styled> { { u"ZZZZ"_s, u"#0000c0"_s, true } } << 5;
    // Past some 2,400 pages Qt's layout overflows and paints blank pages: every page must hold its text.
    QTest::newRow("7 MiB of NOTAMs") << u"ZZZZ"_s
                                     << shown(
                                            u"Notams"_s, false, QString(), { { notams.repeated(250), 0, false, 8.5 } })
                                     << QDateTime() << QString() << u"ZZZZ\nNotams"_s
                                     << QList<Styled> { { u"ZZZZ"_s, u"#0000c0"_s, true } } << 2500;
    // Characters the PDF's built-in faces lack are painted through Qt, with faces that have them.
    QTest::newRow("station name beyond Western European letters")
        << u"EPLL"_s
        << shown(u"METAR de 1930 UTC"_s, false, QString(), { { u"Łódź → Kraków\r\n"_s, 0xC00000, true, 8.5 } })
        << QDateTime(QDate(2026, 12, 7), QTime(9, 0), Qt::UTC) << u"http://meteo.test/"_s
        << u"EPLL — Polska, Łódź\nMETAR de 1930 UTC\nObtenu le 07/12/2026 à 09:00 UTC\nSource : http://meteo.test/"_s
        << QList<Styled> { { u"Łódź → Kraków"_s, u"#c00000"_s, true } } << 1;
    QFile icao(QStringLiteral(VENTORIX_TEST_DATA "/notam/LFPG-icao.html"));
    QVERIFY(icao.open(QIODevice::ReadOnly));
    const QDateTime icaoFetched(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
    QTest::newRow("ICAO NOTAMs, two of them expired")
        << u"LFPG"_s << Reports::decodeNotams(u"LFPG"_s, icao.readAll(), icaoFetched) << icaoFetched
        << u"http://meteo.test/"_s
        << u"LFPG — France, Paris\nNotams\nObtenu le 16/12/2026 à 08:00 UTC\nSource : http://meteo.test/"_s
        << QList<Styled> { { u"2 NOTAM expirés"_s, u"#808080"_s, true },
               { u"A0105/26 — expiré — du 05/12 06:00 au 05/12 20:00 UTC — ILS — hors service"_s, u"#808080"_s, true } }
        << 1;
}

void TestBriefingDocument::sameBriefingInEveryFormat()
{
    QFETCH(QString, code);
    QFETCH(DecodedReport, report);
    QFETCH(QDateTime, fetchedAt);
    QFETCH(QString, address);
    QFETCH(QString, heading);
    QFETCH(QList<Styled>, styled);
    QFETCH(int, pages);

    Stations::StationTable table;
    table.fill(u"LFPG\\France\\Paris\nEGLL\\United Kingdom\\London\nEPLL\\Polska\\Łódź\n"_s);
    report.code = code;
    report.fetchedUtc = fetchedAt;
    report.source = address;
    const BriefingDocument::Briefing briefing { report, BriefingDocument::stationDescription(table, code) };
    const QString body = QString(report.text).replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(BriefingFile::text(briefing), (heading + u"\n\n"_s + body + u'\n').toUtf8());

    const QString html = QString::fromUtf8(BriefingFile::html(briefing));
    const QString typeName = reportTypeName(report.type);
    QVERIFY(html.contains(u"<title>Bulletin %1 — %2</title>"_s.arg(code, typeName)));
    QVERIFY(!html.contains(u"S3cret"_s));
    for (const Styled& expected : styled) {
        const QRegularExpression span(
            u"<span style=\"([^\"]*)\">"_s + QRegularExpression::escape(expected.text) + u"</span>"_s);
        const QString style = span.match(html).captured(1);
        QVERIFY2(style.contains(u"color:"_s + expected.colour), qPrintable(expected.text + u": "_s + style));
        QCOMPARE(style.contains(u"font-weight:700"_s), expected.bold);
    }

    // The PDF's text, as a reader searches it (line breaks fall where the page width puts them).
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"briefing.pdf"_s);
    QCOMPARE(BriefingFile::save(briefing, pdf, BriefingFile::Format::Pdf), QString());
    const QString info = tool(u"pdfinfo"_s, { pdf });
    const QRegularExpression titleAndCreator(
        u"^Title: +Bulletin %1 — %2\nCreator: +Ventorix 3.0.0$"_s.arg(code, typeName),
        QRegularExpression::MultilineOption);
    QVERIFY2(info.contains(titleAndCreator), qPrintable(info));
    const int pageCount = QRegularExpression(u"Pages: +(\\d+)"_s).match(info).captured(1).toInt();
    // The first and the last page: a page that lost its text is found at the end first.
    const QString last = QString::number(pageCount);
    const QString text = (tool(u"pdftotext"_s, { u"-l"_s, u"1"_s, pdf, u"-"_s }) + u' '
        + tool(u"pdftotext"_s, { u"-f"_s, last, u"-l"_s, last, pdf, u"-"_s }))
                             .simplified();
    QVERIFY2(text.startsWith(heading.simplified()) && text.contains(body.simplified().left(200))
            && text.contains(body.simplified().right(60)),
        qPrintable(text.left(400)));
    QVERIFY2(pages == 1 ? pageCount == 1 : pageCount >= pages, qPrintable(info));
}

// Where the briefing goes; the folder holds "briefing.html" (an earlier briefing) where a row needs one.
enum class Target {
    EarlierFile,
    LinkToEarlierFile,
    NullDevice,
    FullDevice,
    Pipe,
    ForeignLinkInSharedFolder,
    LinkToForeignFile,
    MissingFolder,
    FolderWithoutRight,
    ForeignFileInSharedFolder,
    FullFileSystem,
    ReadOnlyFileSystem,
};
Q_DECLARE_METATYPE(Target)

void TestBriefingDocument::savedToTarget_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("cause"); // after "n'a pas été enregistré dans « ... » : "; empty when saved

    // A regular file, or one a chain of links of the user's leads to, is replaced whole; the links stay.
    QTest::newRow("earlier file replaced") << Target::EarlierFile << QString();
    QTest::newRow("link to a file of the user's") << Target::LinkToEarlierFile << QString();

    // Devices and pipes are written into, never replaced by a file.
    QTest::newRow("device that takes everything") << Target::NullDevice << QString();
    QTest::newRow("pipe another program reads") << Target::Pipe << QString();

    // Refused: another user's link or file would make this program write over a file of that user's choice.
    QTest::newRow("another user's link in a shared folder")
        << Target::ForeignLinkInSharedFolder << u"le lien « %1 » appartient à un autre utilisateur"_s;
    QTest::newRow("link to another user's file")
        << Target::LinkToForeignFile << u"le lien mène à un fichier qui appartient à un autre utilisateur"_s;

    // Every failure names its cause in French, whatever the size written (Qt's buffer holds 16 KiB).
    QTest::newRow("small briefing to a full device") << Target::FullDevice << u"disque plein"_s;
    QTest::newRow("small briefing on a full disk") << Target::FullFileSystem << u"disque plein"_s;
    QTest::newRow("read-only file system") << Target::ReadOnlyFileSystem << u"système de fichiers en lecture seule"_s;
    QTest::newRow("folder that does not exist") << Target::MissingFolder << u"dossier introuvable"_s;
    QTest::newRow("folder the user may not write into") << Target::FolderWithoutRight << u"accès refusé"_s;
    QTest::newRow("another user's file in a shared folder") << Target::ForeignFileInSharedFolder << u"accès refusé"_s;
}

void TestBriefingDocument::savedToTarget()
{
    QFETCH(Target, target);
    QFETCH(QString, cause);

    const bool root = ::geteuid() == 0;
    QTemporaryDir folder;
    const QString earlierPath = folder.filePath(u"briefing.html"_s);
    const QByteArray earlier = "<html>an earlier briefing, kept whole</html>\n";
    const auto putEarlier = [&] {
        QFile file(earlierPath);
        return file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size();
    };
    // A private device node or pipe in the folder: its path, or nothing where the system refuses it.
    const auto node = [&](const char* name, mode_t type, int minor) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const dev_t device = makedev(type == S_IFCHR ? 1 : 0, static_cast<unsigned>(minor));
        return ::mknod(QFile::encodeName(path).constData(), type | 0666, device) == 0 ? path : QString();
    };
    // A file system of a few KiB over the folder, holding the earlier file and full; false where not allowed.
    const auto mountSmall = [&](unsigned long flags) {
        const QByteArray where = QFile::encodeName(folder.path());
        if (!root || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4k") != 0)
            return false;
        QFile filler(folder.filePath(u"filler"_s));
        if (!putEarlier() || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        while (filler.write(QByteArray(512, 'x')) > 0) { }
        filler.close();
        return flags == 0 || ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
    };
    const bool mounted = target == Target::FullFileSystem || target == Target::ReadOnlyFileSystem;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    });
    QString path = earlierPath;
    std::optional<std::thread> reader;
    QByteArray readByTheOtherProgram;
    switch (target) {
    case Target::EarlierFile:
        QVERIFY(putEarlier());
        break;
    case Target::LinkToEarlierFile:
        QVERIFY(putEarlier());
        path = folder.filePath(u"link.html"_s);
        QVERIFY(QFile::link(earlierPath, path));
        break;
    case Target::NullDevice:
    case Target::FullDevice: {
        const bool null = target == Target::NullDevice;
        path = node(null ? "null" : "full", S_IFCHR, null ? 3 : 7);
        // Where no node may be made, the system's own, which any user may write into.
        const char* shared = null ? "/dev/null" : "/dev/full";
        if (path.isEmpty() && ::access(shared, W_OK) == 0)
            path = QString::fromLatin1(shared);
        if (path.isEmpty())
            QSKIP("no device to write into here");
        break;
    }
    case Target::Pipe:
        path = node("pipe", S_IFIFO, 0);
        QVERIFY(!path.isEmpty());
        reader.emplace([&, name = QFile::encodeName(path)] {
            QFile pipe(QFile::decodeName(name));
            if (pipe.open(QIODevice::ReadOnly))
                readByTheOtherProgram = pipe.readAll();
        });
        break;
    case Target::ForeignLinkInSharedFolder:
    case Target::LinkToForeignFile:
        if (!root)
            QSKIP("only root can give a file to another user");
        QVERIFY(putEarlier());
        path = folder.filePath(u"link.html"_s);
        QVERIFY(QFile::link(earlierPath, path));
        if (target == Target::ForeignLinkInSharedFolder) {
            QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 01777) == 0);
            QVERIFY(::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        } else {
            QVERIFY(::chown(QFile::encodeName(earlierPath).constData(), 65534, 65534) == 0);
        }
        break;
    case Target::MissingFolder:
        path = folder.filePath(u"missing/briefing.html"_s);
        break;
    case Target::FolderWithoutRight:
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0500) == 0);
        break;
    case Target::ForeignFileInSharedFolder:
        if (!root)
            QSKIP("only root can give a file to another user");
        QVERIFY(putEarlier());
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 01777) == 0);
        break;
    case Target::FullFileSystem:
    case Target::ReadOnlyFileSystem:
        if (!mountSmall(target == Target::ReadOnlyFileSystem ? MS_RDONLY : 0))
            QSKIP("no right to mount a small file system here");
        break;
    }
    const QString before = QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : QString();
    struct stat typeBefore = {};
    ::lstat(QFile::encodeName(path).constData(), &typeBefore);

    DecodedReport report
        = shown(u"METAR de 1930 UTC"_s, false, QString(), { { u"Visibilité: 10 km.\r\n"_s, 0, false, 8.5 } });
    report.code = u"LFPG"_s;
    const BriefingDocument::Briefing briefing { report, u"France, Paris"_s };
    // Root may write anywhere: it saves as another user where that user has no right.
    const bool asAnotherUser
        = root && (target == Target::FolderWithoutRight || target == Target::ForeignFileInSharedFolder);
    if (asAnotherUser && ::seteuid(65534) != 0)
        QSKIP("no other user to save as");
    const QString message = BriefingFile::save(briefing, path, BriefingFile::Format::Html);
    if (asAnotherUser)
        QVERIFY(::seteuid(0) == 0);
    if (reader)
        reader->join();
    const QByteArray expected = BriefingFile::html(briefing);

    if (cause.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
    } else {
        const QString named = cause.contains(u"%1") ? cause.arg(path) : cause;
        QVERIFY2(message.startsWith(u"Le bulletin n'a pas été enregistré dans « %1 » : %2"_s.arg(path, named)),
            qPrintable(message));
    }
    // Whatever happened, what was there is still what it was: a link, a device, a pipe.
    struct stat typeAfter = {};
    ::lstat(QFile::encodeName(path).constData(), &typeAfter);
    QCOMPARE(typeAfter.st_mode & S_IFMT, typeBefore.st_mode & S_IFMT);
    if (!before.isEmpty())
        QCOMPARE(QFileInfo(path).symLinkTarget(), before);
    if (target == Target::Pipe)
        QCOMPARE(readByTheOtherProgram, expected);
    QFile earlierFile(earlierPath);
    if (earlierFile.open(QIODevice::ReadOnly))
        QCOMPARE(earlierFile.readAll(), cause.isEmpty() ? expected : earlier);
    // No partial file and no temporary one left beside it.
    const QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY2(std::none_of(names.cbegin(), names.cend(), [](const QString& name) { return name.startsWith(u'.'); }),
        qPrintable(names.join(u", "_s)));
}

void TestBriefingDocument::spooled_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<int>("lpExit");
    QTest::addColumn<QString>("arguments"); // what lp is given, or the message when it fails

    // The print system gets the briefing's own PDF and the choices of the print dialog.
    QTest::newRow("default printer") << QString() << 1 << QString() << false << 0 << u"-t|Bulletin LFPG — NOTAM|-n|1"_s;
    QTest::newRow("named printer, copies, pages, both sides")
        << u"bureau"_s << 2 << u"2-3"_s << true << 0
        << u"-t|Bulletin LFPG — NOTAM|-n|2|-d|bureau|-P|2-3|-o|sides=two-sided-long-edge"_s;
    QTest::newRow("print system that refuses")
        << u"absent"_s << 1 << QString() << false << 1
        << u"Le bulletin n'a pas été confié au système d'impression : lp: no such printer."_s;
}

void TestBriefingDocument::spooled()
{
    QFETCH(QString, printer);
    QFETCH(int, copies);
    QFETCH(QString, pages);
    QFETCH(bool, twoSided);
    QFETCH(int, lpExit);
    QFETCH(QString, arguments);

    // A stand-in for lp that keeps what it is given.
    QTemporaryDir bin;
    QFile lp(bin.filePath(u"lp"_s));
    QVERIFY(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\ncat > \"$0.pdf\"\n[ " + QByteArray::number(lpExit)
        + " = 0 ] || echo 'lp: no such printer.' >&2\nexit " + QByteArray::number(lpExit) + "\n");
    lp.close();
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    DecodedReport report
        = shown(u"Notams"_s, false, QString(), { { u"LFPG A1001/26 TWY W3 CLSD.\r\n"_s, 0, false, 8.5 } });
    report.code = u"LFPG"_s;
    report.type = ReportType::Notam;
    const BriefingDocument::Briefing briefing { report, QString() };
    const std::optional<QString> said = BriefingFile::spool(briefing, { printer, copies, pages, twoSided });
    qputenv("PATH", path);

    QVERIFY(said.has_value());
    QFile given(bin.filePath(u"lp.args"_s));
    QVERIFY(given.open(QIODevice::ReadOnly));
    QCOMPARE(lpExit == 0 ? QString::fromUtf8(given.readAll()).chopped(1) : *said, arguments);
    QVERIFY(lpExit != 0 || tool(u"pdfinfo"_s, { bin.filePath(u"lp.pdf"_s) }).contains(u"Bulletin LFPG — NOTAM"_s));
}

QTEST_MAIN(TestBriefingDocument)
#include "TestBriefingDocument.moc"
