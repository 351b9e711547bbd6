/*
 * Takes chosen pictures into a skin package and builds new packages, refusing what the package
 * could not hold or show. Taking a picture has two steps: `planPicture` only looks and returns a
 * plan, and `applyPicture` later copies the file and then changes the model, so the caller can put
 * a question to the user in between. `createSkinPackage` runs its checks first, fills a hidden
 * folder with pictures and set.ini, and publishes it under the real name last. Folder paths are
 * joined to file names by plain concatenation, so they have to end with '/'.
 */
#include "skin-editor/package/skinpackage.h"

#include "shared/packagebuild.h"
#include "shared/packagefile.h"
#include "shared/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kirimo {

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// The functions below return a default `WriteResult` for success; this builds the opposite, with
// the text meant for the user.
WriteResult failure(const QString &message) { return WriteResult{false, message, {}}; }

// Where the user meets each picture slot in the editor.
QString slotTitle(int slot)
{
    // The order must follow the panel picture slots, because the slot number picks the entry.
    static const char *const pages[] = {"スケジュール", "ToDo", "アラーム", "環境設定", "バージョン"};
    switch (slot) {
    case kBackPictureSlot:
        return QStringLiteral("背景画象");
    case MinimisePicture:
        return QStringLiteral("最小化ボタン");
    case MinimisePressedPicture:
        return QStringLiteral("最小化押");
    case ClosePicture:
        return QStringLiteral("終了ボタン");
    case ClosePressedPicture:
        return QStringLiteral("終了押");
    case NoticePicture:
        return QStringLiteral("お知らせ窓");
    case TrayIconPicture:
        return QStringLiteral("タスクトレイicon");
    default:
        break;
    }
    // Panel slots come in pairs, normal then pressed. An offset of 5 from `PanelPictureFirst`
    // gives panel 5 / 2 = 2 and remainder 1, so the alarm page's pressed button. Five pages cover
    // offsets 0 to 9; a larger one would read past the array.
    const int panel = (slot - PanelPictureFirst) / 2;
    const bool selected = (slot - PanelPictureFirst) % 2 == 1;
    return QString::fromUtf8(pages[panel]) + (selected ? QStringLiteral("のボタン押") : QStringLiteral("のボタン"));
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

} // namespace

// Works by a round trip: a character the code page lacks does not come back as itself, so the two
// texts differ.
bool isAllowedInCp932(const QString &text) { return decodeCp932(encodeCp932(text)) == text; }

QString pictureName(const SkinModel &model, int slot)
{
    // The background's slot is -1 and is kept outside `skinS`, so it has to be split off before
    // indexing.
    return slot == kBackPictureSlot ? model.backPicture : model.skinS.at(slot);
}

void setPictureName(SkinModel &model, int slot, const QString &name)
{
    if (slot == kBackPictureSlot)
        model.backPicture = name;
    else
        model.skinS.at(slot) = name;
}

QList<int> slotsNaming(const SkinModel &model, const QString &name, int except)
{
    QList<int> found;
    // Starting at `kBackPictureSlot` (-1) brings the background into the search along with slots 0
    // and up.
    for (int slot = kBackPictureSlot; slot <= kLastPictureSlot; ++slot) {
        if (slot != except && pictureName(model, slot) == name)
            found.append(slot);
    }
    return found;
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path. The test on `ca` keeps two missing files from
    // counting as one; a missing `b` alone already compares unequal.
    return !ca.isEmpty() && ca.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    struct stat sa {
    }, sb{};
    // `stat` follows symbolic links, so a link yields the device and inode of its target, and hard
    // links share them anyway.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
}

bool haveSameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // With equal sizes settled here, reaching the end of `fa` also means the end of `fb`. Two
    // empty files skip the loop and count as equal.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ba = fa.read(1 << 16);
        // An empty read before the end is a read error; without this test the loop would never
        // finish.
        if (ba.isEmpty() || ba != fb.read(ba.size()))
            return false;
    }
    return true;
}

bool isLoadablePicture(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // Without this the file name's suffix could steer the choice of decoder; a PNG renamed to .bmp
    // is still seen as PNG and refused below.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "jpg")
        return false;
    // A tiny file may declare a huge picture: its header is read first.
    const QSize size = reader.size();
    // A size the reader cannot tell is invalid (-1 by -1) and passes here; the decoding below then
    // decides.
    if (size.width() > kPictureMaxSide || size.height() > kPictureMaxSide)
        return false;
    return !reader.read().isNull();
}

QString backgroundProblem(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return oversizeBackground(QFileInfo(path).fileName(), reader.size());
}

bool isStorableName(const QString &name)
{
    // A picture called set.ini would overwrite the package's own file, and
    // the next save would overwrite the picture.
    if (name.compare(kSetIniFileName, Qt::CaseInsensitive) == 0)
        return false;
    return isBarePictureName(name) && !hasControlCharacter(name) && isAllowedInCp932(name);
}

WriteResult copyFileAtomically(const QString &from, const QString &to)
{
    const QString why = QStringLiteral("「%1」をスキンのフォルダへ写せませんでした").arg(QFileInfo(to).fileName());
    // The whole source is in memory before `to` is touched, so a failed or refused read leaves the
    // destination as it was.
    const FileRead in = readDataFile(from, kPictureMaxBytes);
    if (in.status != FileRead::Status::Read) {
        // Only a refused read brings its own reason; every other status but `Read` is told as a
        // missing file.
        const QString reason = in.refused() ? in.reason : QString::fromLocal8Bit(std::strerror(ENOENT));
        return failure(QStringLiteral("%1 (%2: %3)").arg(why, native(from), reason));
    }
    if (const WriteResult r = replaceFile(to, in.bytes); !r)
        return failure(QStringLiteral("%1 (%2)").arg(why, r.reason));
    return {};
}

PicturePlan planPicture(const QString &source, const SkinModel &model, int slot, const QString &skinRoot,
                        const QString &skinName)
{
    // A new plan is `Refused` by default, so each early return above the change to `Ready` refuses
    // by setting just the message.
    PicturePlan plan;
    plan.source = source;
    plan.name = QFileInfo(source).fileName();
    if (!isLoadablePicture(source)) {
        plan.message =
            QStringLiteral("「%1」はBMP、GIF、JPEGの画像として読み込めないため、使えません。").arg(plan.name);
        return plan;
    }
    if (slot == kBackPictureSlot) {
        if (const QString tooLarge = backgroundProblem(source); !tooLarge.isEmpty()) {
            plan.message = tooLarge;
            return plan;
        }
    }
    if (!isStorableName(plan.name)) {
        plan.message = QStringLiteral("ファイル名「%1」はスキンに書けないため、使えません。"
                                      "名前を変えてから選んでください。")
                           .arg(plan.name);
        return plan;
    }
    plan.kind = PicturePlan::Ready;
    // `destination` stays empty here, which tells `applyPicture` to store the name and copy
    // nothing.
    if (skinFolderName(skinName).isEmpty())
        return plan; // no skin open: the model and the preview only

    const QString destination = skinFolder(skinRoot, skinName) + plan.name;
    const QFileInfo existing(destination);
    // `exists()` follows links, so a link whose target is gone looks absent; the second test keeps
    // such an entry from passing as a free name.
    if (!existing.exists() && !existing.isSymLink()) {
        plan.destination = destination;
        return plan;
    }
    // The package's own copy chosen again, or a file equal to it: copying
    // would change nothing, and onto itself it could only do harm.
    if (isSameFile(source, destination) || (existing.isFile() && haveSameContent(source, destination)))
        return plan;
    plan.destination = destination;
    // The slot being changed is left out, since its new look is what the user asked for. If the
    // close and minimise buttons both name b.bmp, choosing a different b.bmp for the close button
    // asks first; if no other slot names it, the plan stays `Ready` and the file is replaced
    // without a question.
    const QList<int> others = slotsNaming(model, plan.name, slot);
    if (!others.isEmpty()) {
        QStringList where;
        for (int s : others)
            where.append(slotTitle(s));
        plan.kind = PicturePlan::Ask;
        plan.message = QStringLiteral("スキンのフォルダには別の画像「%1」があり、%2で使われています。"
                                      "置き換えると、そちらの見た目も変わります。置き換えますか？")
                           .arg(plan.name, where.join(QStringLiteral("、")));
    }
    return plan;
}

WriteResult applyPicture(const PicturePlan &plan, SkinModel &model, int slot)
{
    // `Ask` is treated like `Ready`, so the caller must have had a yes before coming here.
    if (plan.kind == PicturePlan::Refused)
        return failure(plan.message);
    if (!plan.destination.isEmpty()) {
        if (const WriteResult copied = copyFileAtomically(plan.source, plan.destination); !copied)
            return copied;
    }
    // Comes after the copy, so a failed copy never leaves the slot naming a picture that did not
    // arrive.
    setPictureName(model, slot, plan.name);
    return {};
}

// The first rule broken decides the message. Trimming serves the blank test only; the name is
// checked and used with its spaces. The length is tested both in stored bytes and in UTF-16 units:
// 86 kanji are only 86 units but 258 bytes in UTF-8, and are refused where names are stored that
// way.
QString skinNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("スキン名を入力してください。空白だけの名前は使えません。");
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("スキン名を「.」や「..」にはできません。");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("「.」で始まる名前のスキンは Kirimo の一覧に出ないため、使えません。");
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("スキン名に次の文字は使えません: / \\ < > : \" | ? *");
    }
    if (!isAllowedInCp932(name))
        return QStringLiteral("スキン名に、Kirimo の設定ファイルに書けない文字が含まれています。");
    // The longest file name of the usual file systems, in bytes as stored.
    if (QFile::encodeName(name).size() > 255 || name.size() > 255)
        return QStringLiteral("スキン名が長すぎます。");
    return {};
}

NewSkinResult createSkinPackage(const NewSkinRequest &request)
{
    NewSkinResult result;
    auto stop = [&](NewSkinResult::Outcome outcome, const QString &message) {
        result.outcome = outcome;
        result.message = message;
        return result;
    };
    // Everything that can be refused is tested before the first write, so a refusal leaves the
    // disk unchanged.
    if (const QString problem = skinNameProblem(request.name); !problem.isEmpty())
        return stop(NewSkinResult::Refused, problem);
    const QString backName = QFileInfo(request.backgroundSource).fileName();
    if (!isLoadablePicture(request.backgroundSource))
        return stop(NewSkinResult::Refused,
                    QStringLiteral("背景画象「%1」はBMP、GIF、JPEGの画像として読み込めません。").arg(backName));
    if (const QString tooLarge = backgroundProblem(request.backgroundSource); !tooLarge.isEmpty())
        return stop(NewSkinResult::Refused, tooLarge);
    if (!isStorableName(backName))
        return stop(NewSkinResult::Refused,
                    QStringLiteral("背景画象のファイル名「%1」はスキンに書けません。名前を変えてから選んでください。")
                        .arg(backName));

    const QString folder = request.skinRoot + request.name;
    const QFileInfo existing(folder);
    const QString exists = QStringLiteral("スキン「%1」はすでにあります。別の名前にしてください。").arg(request.name);
    if (existing.exists() || existing.isSymLink())
        return stop(NewSkinResult::Exists, exists);
    // Succeeds too when the skin root is already there.
    if (!QDir().mkpath(request.skinRoot))
        return stop(NewSkinResult::Failed,
                    QStringLiteral("スキンのフォルダ「%1」を作れませんでした。").arg(native(request.skinRoot)));
    // Built out of sight and renamed into place: a creation that is killed
    // half way leaves no half package under the name (the hidden folder is
    // removed at the next start).
    PackageBuild build(request.skinRoot);
    if (!build.isValid())
        return stop(NewSkinResult::Failed, QStringLiteral("フォルダ「%1」を作れませんでした。").arg(native(folder)));
    const QString into = build.path();
    // A failure names the file by where it was to go.
    auto undo = [&](QString message) {
        // Only the wording is changed here; removing the hidden folder is left to `build`.
        return stop(NewSkinResult::Failed, message.replace(native(into), native(folder + QLatin1Char('/'))));
    };

    SkinModel model = request.model;
    model.backPicture = backName;
    if (const WriteResult r = copyFileAtomically(request.backgroundSource, into + backName); !r)
        return undo(r.error);

    QStringList carried;
    // Starts at 0 because the background is already copied. With background a.bmp and slots naming
    // b.bmp, b.bmp and a.bmp, only b.bmp is copied, once. A name that is not a bare picture name
    // is never joined to a folder path.
    for (int slot = 0; slot <= kLastPictureSlot; ++slot) {
        const QString name = model.skinS.at(slot);
        if (name == backName || carried.contains(name) || !isBarePictureName(name))
            continue;
        QString from;
        if (!request.previousFolder.isEmpty() && QFileInfo(request.previousFolder + name).isFile())
            from = request.previousFolder + name;
        else if (request.pendingSources.contains(name))
            from = request.pendingSources.value(name);
        // A picture found in neither place does not stop the creation; it is just missing from
        // `carried`.
        if (from.isEmpty())
            continue;
        if (const WriteResult r = copyFileAtomically(from, into + name); !r)
            return undo(r.error);
        carried.append(name);
    }

    if (const WriteResult r = saveSkin(into + kSetIniFileName, model); !r)
        return undo(r.error);
    QString why;
    switch (build.publish(request.name, &why)) {
    case PackageBuild::Published::Done:
        break;
    // The name can have been taken since the check above, so this gives the same answer as that
    // check.
    case PackageBuild::Published::Exists:
        return stop(NewSkinResult::Exists, exists);
    case PackageBuild::Published::Failed:
        return undo(QStringLiteral("フォルダ「%1」を作れませんでした。\n%2").arg(native(folder), why));
    }
    result.outcome = NewSkinResult::Created;
    result.model = model;
    result.carried = carried;
    return result;
}

// `toRgb` comes first because a `QColor` may be held in another colour model. Red 255, green 128,
// blue 0 gives 255 + 256 * 128 = 33023.
QString colourText(const QColor &colour) { return QString::number(colourNumber(colour.toRgb())); }

} // namespace kirimo
