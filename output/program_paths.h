#pragma once

// Where the program's files go. The program's folder (the folder of the
// running program, passed in so tests can choose it) holds conf.ini, the
// report and the screenshots whenever it can be written: a portable folder or
// the build tree. An installed program never writes there, even when it could
// (run as root), so conf.ini is then read from the user's configuration
// folder and the report and the screenshots go to the user's documents folder.

#include <QString>
#include <QStringList>

namespace orvanta {

// The default ImagePath: the folder followed by the separator.
QString DefaultImagePath(const QString &programFolder);

// ConfigPath: the folder, the separator and "conf.ini".
QString ConfigFilePath(const QString &programFolder);

// The text report: the folder, the separator and "orvanta_tlm.txt".
QString ReportFilePath(const QString &programFolder);

// The user's own folders, as the desktop names them.
struct UserFolders
{
    QString configFolder;    // $XDG_CONFIG_HOME, ~/.config
    QString documentsFolder; // ~/Documents or its localised name

    friend bool operator==(const UserFolders &, const UserFolders &) = default;
};

struct FilePlaces
{
    QString configPath; // ConfigPath
    QString imagePath;  // the default ImagePath
    QString reportPath;
    // The folder to create before writing into it; empty beside the program.
    QString folderToCreate;

    friend bool operator==(const FilePlaces &, const FilePlaces &) = default;
};

// Beside the program when its folder can be written; otherwise conf.ini is
// configFolder/orvanta/conf.ini and the files go to documentsFolder/Orvanta/.
FilePlaces PlaceFiles(const QString &programFolder, bool programFolderWritable,
                      const UserFolders &user);

// Whether a file can be created in the folder, found by creating one: the
// permission bits do not tell (access control lists, read-only mounts).
bool FolderIsWritable(const QString &folder);

// The folders that installed programs lie under: /usr and the prefix this
// build installs to. The root folder never counts, or every copy would be an
// installed one.
QStringList InstallPrefixes();

// Whether the program's folder lies under one of the prefixes (an installed
// program) rather than in a portable folder or a build tree.
bool IsInstalledFolder(const QString &programFolder, const QStringList &installPrefixes);

// The current user's folders; the home folder stands in for a missing one.
UserFolders CurrentUserFolders();

// PlaceFiles for this machine and user: beside the program only when it is
// not installed and its folder can be written. An existing report beside a
// program that is not installed, that can be rewritten, keeps its place even
// when the folder refuses new files.
FilePlaces LocateFiles(const QString &programFolder,
                       const QStringList &installPrefixes = InstallPrefixes());

// Creates places.folderToCreate when the file goes into it. A failure shows
// when the file is written, so it is not reported here.
void CreateFolderFor(const FilePlaces &places, const QString &filePath);

} // namespace orvanta
