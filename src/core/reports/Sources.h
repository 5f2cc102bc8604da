#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// Where the three remote texts and the author's site live. Only scheme and host (or a file:// folder
/// laid out like the server) are configurable; the paths are the services' own.
struct Sources
{
    QString weatherBase;
    QString notamBase; ///< empty: no NOTAM provider is known, and NOTAM requests fail
    QString site;
    bool demo = false; ///< the built-in samples serve both servers: nothing shown may pass for real weather
};

/// The addresses one run was given before the settings file is read: each by its option, else by the
/// environment; nothing where neither gives it. An option given empty still counts: it says "none".
struct GivenSources
{
    std::optional<QString> weatherBase;
    std::optional<QString> notamBase;
    std::optional<QString> site;
    bool demo = false; ///< the sample reports built into the program serve METAR, TAF and NOTAM
};

namespace SourceAddress {

/// True for 1 to 8 ASCII letters and digits: the only codes that may reach an address or a file name.
bool isSafeStationCode(const QString& code);

/// True for an address a report's path can follow: http:// or https:// with a host and nothing but a port
/// (1 to 65535) and a path after it, or file:// with an absolute folder. A query or a fragment would swallow
/// the path that follows; any other scheme, a relative path, a bad port and the built-in samples (which
/// only the demonstration reads) are refused.
bool isValidBase(const QString& base);
/// True for an address that may be fetched: a valid base followed by at most a query.
bool isValidAddress(const QString& url);
/// @p url without the user name and password it may hold ("http://pilot:secret@host/x" gives
/// "http://host/x"), and otherwise as written: the form every address takes where it is shown or logged.
QString forDisplay(const QString& url);

/// The report's address under a base; empty when the base is no valid base (see isValidBase), so that
/// nothing is fetched. The demonstration's base is accepted: the downloader decides whether it serves it.
QString metar(const QString& weatherBase, const QString& code);
QString taf(const QString& weatherBase, const QString& code);
/// The NOTAM page of @p code; the built-in samples have one page per station ("metar_taf_notam-LFPG.html").
QString notam(const QString& notamBase, const QString& code);
/// The provider's page without its query: the address whose cached copy the NOTAM path drops.
QString notamPage(const QString& notamBase);
/// The addresses in force: each from @p given, else from the settings file (@p settingsFile, empty where it
/// says nothing), else built in. A demonstration puts the built-in samples in place of both servers.
Sources inForce(const GivenSources& given, const Sources& settingsFile);

/// The base of the sample reports built into the program, laid out like the servers.
QString demoBase();
/// Whether the run is a demonstration (only --demo makes one): nothing shown may pass for real weather.
bool isDemo(const Sources& sources);
/// The moment the samples describe; a demonstration reads a clock stopped there, so they are current.
QDateTime demoMoment();

/// The contact page: site + "/contacter.php?sub=Ventorix" + @p versionCaption, sent unencoded.
QString contact(const QString& site, const QString& versionCaption);

} // namespace SourceAddress
