#include "zqlocaldatapack.h"

#include "checkcurrentpassword.h"
#include "databasewrap.h"
#include "widget_config_database.h"
#include "x25519.h"
#include "zqclientconfig.h"
#include "zqclientfiledialog.h"
#include "zqclientmsgpopup.h"
#include "zqcrypto.h"
#include "zqcurrentuser.h"
#include "zqdialogbase.h"
#include "zqinputpsdwidget.h"
#include "zqinstallationkeys.h"
#include "zqlanguagetable.h"
#include "zqrestart.h"
#include "zqschema.h"
#include "zquser.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>

const char zqlocaldatapack::kPackName[] = "base.bin";

namespace {

const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kAlphabetSize = 62;
constexpr unsigned char kSealMark = 0xB0;
constexpr int kAdministratorType = 0;
constexpr int kPopupSeconds = 6;
constexpr int kFileSavedType = 3;
constexpr int kPasswordTitleText = 1664;
constexpr int kExportedText = 5772;
constexpr int kExportFailedText = 5773;
constexpr int kImportFailedText = 5774;
constexpr int kImportedText = 5781;
constexpr int kMinPackPassword = 5;
constexpr int kMaxPackPassword = 8;
const char *const kEmapFolder = "E-Map";
const char *const kStagedEmapFolder = "newE-Map";
const char *const kPreviousEmapFolder = "oldE-Map";
const QStringList kPictureFilters{QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                  QStringLiteral("*.png")};

// The tags of the header, in the order of the parts.
enum Tag { Base, Alarm, Local, Screen, Emap, UserConfig, Language, TagCount };
const char *const kTags[TagCount] = {"base", "alarm", "local", "screen", "Emap", "UserConfig", "Language"};
// The files of the single parts by tag (Emap and Language are not files).
const char *const kFiles[TagCount] = {"base.db", "Alarm.db", "Local.db", "screen.xml", nullptr, nullptr, nullptr};
const char *const kConnections[3] = {"base", "Alarm", "Local"};
// Where the user settings stand among the staged files.
constexpr int kUserConfigStage = 4;

// Letters and digits drawn without bias from the cryptographic random source; empty when it fails.
QByteArray randomText(int length)
{
    QByteArray out;
    while (out.size() < length) {
        unsigned char bytes[64];
        if (zqRandomBytes(bytes, sizeof bytes) != 0)
            return QByteArray();
        for (unsigned char b : bytes) {
            // 248 is the largest multiple of 62 below 256.
            if (b < 248 && out.size() < length)
                out.append(kAlphabet[b % kAlphabetSize]);
        }
    }
    return out;
}

std::string deriveKey(const QString &password, const QByteArray &salt)
{
    const QByteArray secret = password.toUtf8();
    std::string key(zqlocaldatapack::kKeyBytes, '\0');
    if (zqPbkdf2Sha256(reinterpret_cast<const unsigned char *>(secret.constData()), size_t(secret.size()),
                       reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()),
                       zqlocaldatapack::kIterations, reinterpret_cast<unsigned char *>(&key[0]), key.size()) != 0)
        return std::string();
    return key;
}

// The keys of the base part, made from the pack's key: it travels under keys only the password opens, since the
// other installation knows neither of this one's.
QString exchangeDatabaseKey(const std::string &packKey)
{
    return zqInstallationKeys::rawDatabaseKey(
        QCryptographicHash::hash(QByteArray("plarix pack database") + QByteArray::fromStdString(packKey),
                                 QCryptographicHash::Sha256));
}

QByteArray exchangeTextsKey(const std::string &packKey)
{
    return QCryptographicHash::hash(QByteArray("plarix pack texts") + QByteArray::fromStdString(packKey),
                                    QCryptographicHash::Sha256)
        .left(zqInstallationKeys::kPasswordKeyBytes);
}

// The open "base" written as an exchange copy; empty when it could not be.
QByteArray exchangeCopy(const QString &folder, const std::string &packKey)
{
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QLatin1String(kConnections[0]));
    QTemporaryDir dir(folder + QStringLiteral("/.packXXXXXX"));
    if (!wrap || !wrap->isRunning() || !dir.isValid())
        return QByteArray();
    const QString path = dir.filePath(QStringLiteral("base.db"));
    bool written = false;
    QString error;
    wrap->sendSql([&](zqdatabase *db) {
        written = zqInstallationKeys::writeExchangeCopy(db, path, exchangeDatabaseKey(packKey),
                                                        exchangeTextsKey(packKey), &error);
    });
    if (!written) {
        qWarning() << "zqlocaldatapack: the base database could not be copied for the pack:" << error;
        return QByteArray();
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A name the header can carry and the import writes only inside the picture folder.
bool isPlainName(const QString &name)
{
    static const QRegularExpression bad(QStringLiteral("[ :*|/\\\\]"));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(bad);
}

// Whether the file opens as the connection's database here and has every table of its template.
bool databaseUsable(const QString &path, const QString &connection)
{
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+)\\s*\\("));
    QStringList expected;
    for (const QString &statement : zqSchema::statements(connection)) {
        const QRegularExpressionMatch m = create.match(statement);
        if (m.hasMatch())
            expected << m.captured(1);
    }
    const bool encrypted = connection == QLatin1String(kConnections[0]);
    const QString name = QStringLiteral("zqlocaldatapack-check");
    bool usable = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(encrypted ? QStringLiteral("SQLITECIPHER") : QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        bool open = false;
        if (encrypted) {
            db.setConnectOptions(QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher"));
            for (const QString &key : databaseKeyCandidates()) {
                if (key.isEmpty())
                    continue;
                db.setPassword(key);
                if ((open = db.open()))
                    break;
            }
        } else {
            open = db.open();
        }
        if (open) {
            const QStringList tables = db.tables();
            usable = std::all_of(expected.cbegin(), expected.cend(),
                                 [&tables](const QString &t) { return tables.contains(t); });
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return usable;
}

// The connections write what their write-ahead logs hold into the files, so that a copy of a file is whole.
void checkpointConnections()
{
    for (const char *name : kConnections) {
        if (DataBaseWrap *wrap = DataBaseWrap::getDataBase(QLatin1String(name)); wrap && wrap->isRunning())
            wrap->sendSql([](zqdatabase *db) {
                if (db && db->isOpen())
                    db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            });
    }
}

} // namespace

zqlocaldatapack::zqlocaldatapack()
    : zqlocaldatapack(getDataDir(), getUserConfig() ? getUserConfig()->fileName() : QString())
{
}

zqlocaldatapack::zqlocaldatapack(const QString &dataDir, const QString &userConfig)
    : m_dataDir(dataDir)
    , m_userConfig(userConfig)
{
}

zqlocaldatapack::~zqlocaldatapack()
{
    if (m_context)
        destroyX25519(m_context);
}

void *zqlocaldatapack::context()
{
    if (!m_context)
        m_context = createX25519();
    return m_context;
}

zqlocaldatapack::Result zqlocaldatapack::exportTo(const QString &folder, const QString &password, bool withLocal)
{
    Result result;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        result.status = FolderMissing;
        return result;
    }
    checkpointConnections();
    const QByteArray salt = randomText(kSaltChars);
    const QByteArray nonce = randomText(kNonceChars);
    const std::string key = salt.isEmpty() ? std::string() : deriveKey(password, salt);
    if (nonce.isEmpty() || key.empty()) {
        result.status = CannotWrite;
        return result;
    }
    const QDir data(m_dataDir);
    QByteArray header;
    QList<QByteArray> parts;
    auto addPart = [&](Tag tag, const QByteArray &bytes) {
        header += QByteArray(kTags[tag]) + ':' + QByteArray::number(bytes.size()) + ' ';
        parts << bytes;
    };
    auto addFile = [&](Tag tag, const QString &path) {
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
            return;
        addPart(tag, f.readAll());
    };
    // The open base goes as an exchange copy; a file nobody holds open (another data folder) as it is.
    const QString baseFile = data.filePath(QLatin1String(kFiles[Base]));
    DataBaseWrap *baseWrap = DataBaseWrap::getDataBase(QLatin1String(kConnections[0]));
    if (baseWrap && baseWrap->isRunning() && QFileInfo(baseWrap->getDbPath()) == QFileInfo(baseFile)) {
        const QByteArray copy = exchangeCopy(m_dataDir, key);
        if (copy.isEmpty()) {
            result.status = CannotWrite;
            return result;
        }
        addPart(Base, copy);
    } else {
        addFile(Base, baseFile);
    }
    for (Tag tag : {Alarm, Local, Screen}) {
        if (tag != Local || withLocal)
            addFile(tag, data.filePath(QLatin1String(kFiles[tag])));
    }
    QByteArray entries;
    const QFileInfoList pictures = QDir(data.filePath(QLatin1String(kEmapFolder)))
                                       .entryInfoList(kPictureFilters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &picture : pictures) {
        // The header has no escaping: a name it cannot carry stays out of the pack.
        if (!isPlainName(picture.fileName()))
            continue;
        QFile f(picture.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        entries += picture.fileName().toUtf8() + '*' + QByteArray::number(bytes.size()) + '|';
        parts << bytes;
    }
    if (!entries.isEmpty())
        header += QByteArray(kTags[Emap]) + ':' + entries + ' ';
    addFile(UserConfig, m_userConfig);
    addPart(Language, QByteArray::number(readIntSetting(zqClientConfig::instance()->languageCurrent)));

    std::string sealed;
    std::string line;
    if (!context()
        || !encrypt256(m_context, key, nonce.toStdString(), header.toStdString(), sealed, false) || sealed.empty()
        || static_cast<unsigned char>(sealed[0]) != kSealMark
        || !base64_encode(m_context, salt.toStdString() + sealed.substr(1), line)) {
        result.status = CannotWrite;
        return result;
    }

    result.path = QDir(folder).filePath(QLatin1String(kPackName));
    // Written beside its place and renamed at the end: a failure leaves no partly written pack.
    QSaveFile out(result.path);
    bool ok = out.open(QIODevice::WriteOnly);
    ok = ok && out.write(QByteArray::fromStdString(line) + '\n') == qint64(line.size()) + 1;
    for (const QByteArray &part : qAsConst(parts))
        ok = ok && out.write(part) == part.size();
    if (!ok || !out.commit()) {
        out.cancelWriting();
        result.status = CannotWrite;
    }
    return result;
}

zqlocaldatapack::Result zqlocaldatapack::importFile(const QString &path, const QString &password)
{
    return QFileInfo(path).suffix().contains(QLatin1String("bin")) ? importPack(path, password)
                                                                   : importDatabase(path);
}

bool zqlocaldatapack::stage(const QString &staged, const QByteArray &bytes) const
{
    QDir().mkpath(QFileInfo(staged).absolutePath());
    QSaveFile f(staged);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

zqlocaldatapack::Result zqlocaldatapack::importDatabase(const QString &path)
{
    Result result;
    result.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPartBytes) {
        result.status = CannotRead;
        return result;
    }
    discardStagedFiles();
    const QString staged = stagedFiles().first().staged;
    if (!stage(staged, f.readAll())) {
        discardStagedFiles();
        result.status = CannotStage;
        return result;
    }
    if (!databaseUsable(staged, QLatin1String(kConnections[0]))) {
        discardStagedFiles();
        result.status = BadDatabase;
        return result;
    }
    result.restart = true;
    return result;
}

zqlocaldatapack::Result zqlocaldatapack::importPack(const QString &path, const QString &password)
{
    Result result;
    result.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.status = CannotRead;
        return result;
    }
    const QByteArray line = f.readLine(kMaxHeaderLine + 1);
    std::string block;
    if (!line.endsWith('\n') || !context() || !base64_decode(m_context, line.chopped(1).toStdString(), block)
        || block.size() <= size_t(kSaltChars)) {
        result.status = NotAPack;
        return result;
    }
    const QByteArray salt = QByteArray::fromStdString(block.substr(0, kSaltChars));
    const std::string sealed = std::string(1, char(kSealMark)) + block.substr(kSaltChars);
    const std::string key = deriveKey(password, salt);
    std::string plain;
    if (key.empty() || !decrypt256(m_context, key, sealed, plain)) {
        result.status = WrongPassword;
        return result;
    }

    // The header: counts by tag (a later token of a tag wins) and the picture entries.
    qint64 counts[TagCount] = {};
    QList<QPair<QString, qint64>> pictures;
    bool sane = true;
    for (const QByteArray &piece : QByteArray::fromStdString(plain).split(' ')) {
        const QList<QByteArray> fields = piece.split(':');
        if (fields.size() < 2)
            continue;
        for (int tag = 0; tag < TagCount; ++tag) {
            if (!fields.contains(QByteArray(kTags[tag])))
                continue;
            if (tag == Emap) {
                pictures.clear();
                for (const QByteArray &entry : fields.last().split('|')) {
                    const QList<QByteArray> nameCount = entry.split('*');
                    if (nameCount.size() != 2)
                        continue;
                    const qint64 count = nameCount.at(1).toLongLong();
                    if (count > 0)
                        pictures << qMakePair(QString::fromUtf8(nameCount.at(0)), count);
                }
            } else {
                counts[tag] = qMax<qint64>(0, fields.last().toLongLong());
            }
            break;
        }
    }
    qint64 announced = 0;
    for (qint64 c : counts)
        announced += c;
    for (const auto &p : qAsConst(pictures))
        announced += p.second;
    for (qint64 c : counts)
        sane = sane && c <= kMaxPartBytes;
    for (const auto &p : qAsConst(pictures))
        sane = sane && p.second <= kMaxPartBytes;
    // The whole pack is checked before anything is written.
    if (!sane || announced != f.size() - f.pos()) {
        result.status = Truncated;
        return result;
    }

    discardStagedFiles();
    const QList<StagedFile> staged = stagedFiles();
    auto fail = [&](Status status) {
        discardStagedFiles();
        result.status = status;
        return result;
    };
    auto readPart = [&f](qint64 count, QByteArray *bytes) {
        *bytes = f.read(count);
        return bytes->size() == count;
    };
    QByteArray bytes;
    for (Tag tag : {Base, Alarm, Local, Screen}) {
        if (counts[tag] <= 0)
            continue;
        if (!readPart(counts[tag], &bytes))
            return fail(Truncated);
        if (!stage(staged.at(tag).staged, bytes))
            return fail(CannotStage);
        // A pack's base is an exchange copy; one this installation wrote before that form opens as it is.
        if (tag == Base && !databaseUsable(staged.at(tag).staged, QLatin1String(kConnections[0]))) {
            QString error;
            if (!zqInstallationKeys::adoptExchangeCopy(staged.at(tag).staged, exchangeDatabaseKey(key),
                                                       exchangeTextsKey(key), &error))
                qWarning() << "zqlocaldatapack: the base database of the pack was not taken over:" << error;
        }
        if (tag <= Local && !databaseUsable(staged.at(tag).staged, QLatin1String(kConnections[tag])))
            return fail(BadDatabase);
    }
    const QDir stagedPictures(QDir(m_dataDir).filePath(QLatin1String(kStagedEmapFolder)));
    for (const auto &picture : qAsConst(pictures)) {
        if (!readPart(picture.second, &bytes))
            return fail(Truncated);
        // A name that would leave the picture folder is read past and dropped.
        if (isPlainName(picture.first) && !stage(stagedPictures.filePath(picture.first), bytes))
            return fail(CannotStage);
    }
    if (counts[UserConfig] > 0) {
        if (!readPart(counts[UserConfig], &bytes))
            return fail(Truncated);
        if (!stage(staged.at(kUserConfigStage).staged, bytes))
            return fail(CannotStage);
    }
    if (counts[Language] > 0) {
        if (!readPart(counts[Language], &bytes))
            return fail(Truncated);
        bool isNumber = false;
        const uint language = bytes.toUInt(&isNumber);
        const zqClientConfig *config = zqClientConfig::instance();
        if (isNumber && (language & readIntSetting(config->languageMask)) != 0) {
            getMainSettings()->setValue(config->languageCurrent.key, language);
            syncMainSettings();
        }
    }
    result.restart = true;
    return result;
}

QList<zqlocaldatapack::StagedFile> zqlocaldatapack::stagedFiles() const
{
    const QDir data(m_dataDir);
    QList<StagedFile> files;
    // Single files first, in the order of their tags; the user settings take the place of the picture tag.
    for (Tag tag : {Base, Alarm, Local, Screen}) {
        const QString name = QLatin1String(kFiles[tag]);
        files << StagedFile{data.filePath(name), data.filePath(QStringLiteral("new") + name),
                            data.filePath(QStringLiteral("old") + name)};
    }
    const QFileInfo settings(m_userConfig);
    const QDir settingsDir = settings.absoluteDir();
    files << StagedFile{m_userConfig, settingsDir.filePath(QStringLiteral("new") + settings.fileName()),
                        settingsDir.filePath(QStringLiteral("old") + settings.fileName())};
    const QDir pictures(data.filePath(QLatin1String(kStagedEmapFolder)));
    for (const QString &name : pictures.entryList(QDir::Files, QDir::Name)) {
        files << StagedFile{data.filePath(QLatin1String(kEmapFolder) + QLatin1Char('/') + name), pictures.filePath(name),
                            data.filePath(QLatin1String(kPreviousEmapFolder) + QLatin1Char('/') + name)};
    }
    return files;
}

bool zqlocaldatapack::swapInStagedFiles(QStringList *errors) const
{
    bool ok = true;
    for (const StagedFile &file : stagedFiles()) {
        if (!QFile::exists(file.staged))
            continue;
        QDir().mkpath(QFileInfo(file.target).absolutePath());
        QDir().mkpath(QFileInfo(file.previous).absolutePath());
        QString error;
        if (zqRestart::swapInStagedFile(file.target, file.staged, file.previous, &error) == zqRestart::SwapFailed) {
            ok = false;
            qWarning() << "zqlocaldatapack::swapInStagedFiles:" << error;
            if (errors)
                *errors << error;
        }
    }
    QDir(m_dataDir).rmdir(QLatin1String(kStagedEmapFolder));
    return ok;
}

void zqlocaldatapack::discardStagedFiles() const
{
    for (const StagedFile &file : stagedFiles())
        QFile::remove(file.staged);
    QDir(QDir(m_dataDir).filePath(QLatin1String(kStagedEmapFolder))).removeRecursively();
}

QString zqlocaldatapack::statusText(Status status)
{
    switch (status) {
    case NotAdministrator: return getLangText(5775);
    case Truncated: return getLangText(5776);
    case BadDatabase: return getLangText(5777);
    case CannotRead: return getLangText(5778);
    case CannotStage: return getLangText(5779);
    case FolderMissing:
    case CannotWrite: return getLangText(5780);
    case NotAPack: return getLangText(2264);
    case WrongPassword: return getLangText(853);
    case Ok:
    case Cancelled: break;
    }
    return QString();
}

void zqlocaldatapack::runExport(QWidget *parent)
{
    auto *content = new Widget_config_database;
    zqdialogbase dialog(content, getLangText(Widget_config_database::kTitleText), parent);
    if (dialog.exec() != 1)
        return;
    const QString password = content->password();
    const bool withLocal = content->getExportFlags() & Widget_config_database::LocalData;

    TNFileDialog chooser;
    chooser.fileMode = QFileDialog::Directory;
    chooser.optionOn = true;
    chooser.option = QFileDialog::ShowDirsOnly;
    if (!lastOpenDirectory().isEmpty())
        chooser.directory = lastOpenDirectory();
    chooser.exec();
    if (chooser.selectedFile.isEmpty())
        return;
    setLastOpenDirectory(chooser.selectedFile);

    zqlocaldatapack pack;
    const Result result = pack.exportTo(chooser.selectedFile, password, withLocal);
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    if (result.status == Ok)
        popup->showMessage(result.path, true, kFileSavedType, 0, kPopupSeconds);
    else
        popup->showMessage(getLangText(kExportFailedText).arg(statusText(result.status)), false, 0, 0, kPopupSeconds);
}

bool zqlocaldatapack::runImport(QWidget *parent)
{
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    const std::shared_ptr<zquser> user = zqCurrentUser::user();
    if (!user || user->type != kAdministratorType) {
        popup->showMessage(statusText(NotAdministrator), false, 0, 0, kPopupSeconds);
        return false;
    }
    {
        auto *check = new CheckCurrentPassword(nullptr, user->password);
        zqdialogbase dialog(check, getLangText(kPasswordTitleText), parent);
        if (dialog.exec() != 1)
            return false;
    }
    TNFileDialog chooser;
    chooser.fileMode = QFileDialog::ExistingFile;
    chooser.nameFilter = QStringLiteral("*.bin *.db");
    if (!lastOpenDirectory().isEmpty())
        chooser.directory = lastOpenDirectory();
    chooser.exec();
    const QString path = chooser.selectedFile;
    if (path.isEmpty())
        return false;
    setLastOpenDirectory(QFileInfo(path).absolutePath());

    QString password;
    if (QFileInfo(path).suffix().contains(QLatin1String("bin"))) {
        auto *prompt = new zqinputpsdwidget;
        prompt->setLengthRange(kMinPackPassword, kMaxPackPassword);
        zqdialogbase dialog(prompt, getLangText(kPasswordTitleText), parent);
        if (dialog.exec() != 1 || prompt->password().isEmpty())
            return false;
        password = prompt->password();
    }
    zqlocaldatapack pack;
    const Result result = pack.importFile(path, password);
    if (result.status != Ok) {
        popup->showMessage(getLangText(kImportFailedText).arg(statusText(result.status)), false, 0, 0, kPopupSeconds);
        return false;
    }
    popup->showMessage(getLangText(kImportedText), true, 0, 0, kPopupSeconds);
    return true;
}
