/*
 * Decides where the configuration, images and report go, and builds their paths. LocateFiles ties
 * the parts together: it tests the program's folder against the install prefixes, probes it for
 * writing when it is not installed, and passes the answer to PlaceFiles, which touches no disk.
 * CreateFolderFor then has to run before the first write into the documents folder, because
 * LocateFiles does not create that folder.
 */
#include "output/program_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>

namespace orvanta {

namespace {

// Lower case beside the other configuration folders, a title for the documents.
constexpr char ConfigSubfolder[] = "orvanta";
constexpr char DocumentsSubfolder[] = "Orvanta";

QString UserLocation(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

QString DefaultImagePath(const QString &programFolder)
{
    return QDir::toNativeSeparators(programFolder) + QDir::separator();
}

QString ConfigFilePath(const QString &programFolder)
{
    return DefaultImagePath(programFolder) + QStringLiteral("conf.ini");
}

QString ReportFilePath(const QString &programFolder)
{
    return DefaultImagePath(programFolder) + QStringLiteral("orvanta_tlm.txt");
}

FilePlaces PlaceFiles(const QString &programFolder, bool programFolderWritable,
                      const UserFolders &user)
{
    if (programFolderWritable) {
        return {ConfigFilePath(programFolder), DefaultImagePath(programFolder),
                ReportFilePath(programFolder), QString()};
    }
    const QString configFolder = QDir(user.configFolder).filePath(QLatin1String(ConfigSubfolder));
    const QString documents =
        QDir(user.documentsFolder).filePath(QLatin1String(DocumentsSubfolder));
    // folderToCreate gets native separators like the paths beside it, since CreateFolderFor
    // compares them as text.
    return {ConfigFilePath(configFolder), DefaultImagePath(documents), ReportFilePath(documents),
            QDir::toNativeSeparators(documents)};
}

bool FolderIsWritable(const QString &folder)
{
    // The X's become a unique name, so no existing file is hit, and the temporary file is removed
    // when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".orvanta-probe-XXXXXX")));
    return probe.open();
}

QStringList InstallPrefixes()
{
    QStringList prefixes{QStringLiteral("/usr")};
    const QString built = QStringLiteral(ORVANTA_INSTALL_PREFIX);
    // A build installed to /usr would otherwise list it twice.
    if (!prefixes.contains(built)) {
        prefixes.append(built);
    }
    return prefixes;
}

bool IsInstalledFolder(const QString &programFolder, const QStringList &installPrefixes)
{
    // Made absolute and free of ".." and trailing slashes, so that the text comparison below
    // holds; symbolic links are not resolved.
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    return std::ranges::any_of(installPrefixes, [&folder](const QString &prefix) {
        const QString cleaned = QDir::cleanPath(QFileInfo(prefix).absoluteFilePath());
        if (QDir(cleaned).isRoot()) {
            return false;
        }
        // The slash keeps /usr from matching a folder such as /usrdata, while /usr/bin still
        // matches.
        return folder == cleaned || folder.startsWith(cleaned + QLatin1Char('/'));
    });
}

UserFolders CurrentUserFolders()
{
    return {UserLocation(QStandardPaths::GenericConfigLocation),
            UserLocation(QStandardPaths::DocumentsLocation)};
}

FilePlaces LocateFiles(const QString &programFolder, const QStringList &installPrefixes)
{
    // An installed program is not probed at all: even the probe would leave
    // a trace beside it when root runs it.
    const bool installed = IsInstalledFolder(programFolder, installPrefixes);
    FilePlaces places = PlaceFiles(programFolder, !installed && FolderIsWritable(programFolder),
                                   CurrentUserFolders());
    // A report already beside the program that can still be rewritten in
    // place stays the report: the folder only refuses new files.
    const QString beside = ReportFilePath(programFolder);
    if (!installed && places.reportPath != beside && QFileInfo(beside).isFile()) {
        QFile existing(beside);
        // Append opens without emptying, so this tests for write access and leaves the report's
        // content alone.
        if (existing.open(QIODevice::Append)) {
            places.reportPath = beside;
        }
    }
    return places;
}

void CreateFolderFor(const FilePlaces &places, const QString &filePath)
{
    // The separator keeps a sibling such as Orvanta2 from matching; a file placed elsewhere
    // creates no folder.
    if (!places.folderToCreate.isEmpty() &&
        filePath.startsWith(places.folderToCreate + QDir::separator())) {
        QDir().mkpath(places.folderToCreate);
    }
}

} // namespace orvanta
