#pragma once
// Where the programs keep their data, and the name of everything in there.
//
// Portable use: a program folder that can be written holds the data folder
// `データファイル/` and the skin root `skin/` beside the programs, as on
// Windows. Installed use (the programs in PREFIX/lib/kirimo/, what they ship
// in PREFIX/share/kirimo/, or a read-only portable folder): the same two
// folders under `$XDG_DATA_HOME/kirimo/`, made at the first start and seeded
// from the shipped ones, so both programs of one user meet there.
//
// The names are those of the Windows programs: a user's old data folder can
// be copied into either place and used as it is. This header is the one place
// that knows them; the build writes them out for the install rules.

#include <QString>
#include <QStringList>
#include <array>

namespace kirimo {

inline const QString kDataFolderName = QStringLiteral("データファイル");
inline const QString kSkinRootName = QStringLiteral("skin");

// Folder of a program's files beside it: the program folder, one separator,
// then `name`, always ending with a separator. A program folder that already
// ends with a separator (a drive or file-system root) gets no second one.
QString folderBeside(const QString &programFolder, const QString &name);
inline QString skinRoot(const QString &programFolder) { return folderBeside(programFolder, kSkinRootName); }

// Files of the data folder.
inline const QString kSettingsFileName = QStringLiteral("Yomelo.ini");
inline const QString kTodoOpenFileName = QStringLiteral("ToDo.dat");
inline const QString kTodoDoneFileName = QStringLiteral("ToDo2.dat");
inline const QString kAlarmFileName = QStringLiteral("Ala.dat");
inline const QString kNoticeTuneFileName = QStringLiteral("osirase.mid");
// The alarm sounds, in the order the settings panel offers them.
const std::array<QString, 3> &alarmSoundFileNames();
QString monthFileName(int year, int month);         // 2001年5月.dat
QString memoFileName(int year, int month, int day); // 2001年5月23日.dat

// What the program folder's data folder ships with, and so what a per-user
// data folder is seeded with: the settings of a first start, the alarm sounds
// and the notice tune.
QStringList seedFileNames();

// The folder name under the user's data home in installed use.
inline const QString kUserFolderName = QStringLiteral("kirimo");

// Where an installed program in `programFolder` (PREFIX/lib/kirimo/) finds
// what it ships: PREFIX/share/kirimo/ (ends with '/') when that holds the data
// folder and none stands beside the programs; else empty: a portable folder.
QString installedShareFolder(const QString &programFolder);

struct DataFolders {
    // What the programs ship and only read: help texts, program pictures, the
    // seed data folder and the installed skins (ends with '/'). The program
    // folder itself, or PREFIX/share/kirimo/ when installed.
    QString shipped;
    QString dataFolder;   // ends with '/'
    QString skinRoot;     // ends with '/'
    bool perUser = false; // under the user's data home, not beside the programs
    // False when neither the program folder nor the user's data home can be
    // written: the folders then point at what can be read, and nothing the
    // user changes can be kept.
    bool writable = true;
    QString userFolder; // $XDG_DATA_HOME/kirimo/ (ends with '/'), in installed use
};

// A base folder of the user's: the variable's value when it is an absolute
// path (the XDG base directory rules ignore others), else `~/` + `belowHome`.
QString userBaseFolder(const char *variable, const QString &belowHome);
// `$XDG_DATA_HOME`, else `~/.local/share`.
QString userDataHome();
// Whether this user may create files in `folder`.
bool folderWritable(const QString &folder);

// Which folders a program in `programFolder` uses. Only looks; creates nothing.
// An installed program folder is never a data folder, even for root, who may
// write there.
DataFolders chooseDataFolders(const QString &programFolder);
// The same for shipped files in `shippedFolder`, used in place when
// `shippedFolderWritable`, else seeding the per-user folders under `dataHome`.
DataFolders chooseDataFolders(const QString &shippedFolder, bool shippedFolderWritable, const QString &dataHome);

struct SeedReport {
    QStringList copiedFiles; // names of data files copied in
    QStringList addedSkins;  // skins copied in
    QString error;           // why the folders could not be made or written
};

// Installed use: makes the per-user folders and fills in what is missing from
// the shipped ones (`folders.shipped`): the seed files, and every installed skin that was not
// offered at an earlier start (a skin the user removed stays removed). Nothing
// that is there already is ever replaced. When the folders cannot be made or
// written, `folders.writable` becomes false and the folders point at the
// per-user ones where they exist, else at the shipped ones. Portable use:
// nothing to do.
SeedReport prepareDataFolders(DataFolders &folders);

} // namespace kirimo
