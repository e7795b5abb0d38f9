#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The local-data pack "base.bin": the three databases, the screen layouts, the e-map pictures, the user
// settings and the language of one installation, behind a header encrypted with a key derived from a numeric
// password. An import checks the whole pack before it writes anything, stages every file beside its target and
// leaves the swap to the restart, after the connections are closed. Used on the GUI thread.
class zqlocaldatapack
{
public:
    static constexpr int kSaltChars = 32;
    static constexpr int kNonceChars = 12;
    static constexpr int kKeyBytes = 32;
    static constexpr int kIterations = 10096;
    // Outside input is bounded: the header line and the parts together.
    static constexpr int kMaxHeaderLine = 1 << 20;
    static constexpr qint64 kMaxPartBytes = qint64(4) << 30;
    static const char kPackName[];

    enum Status {
        Ok,
        Cancelled,
        NotAdministrator,
        FolderMissing,
        CannotWrite,
        CannotRead,
        NotAPack,      // header not Base64 or too short
        WrongPassword, // header does not decrypt
        Truncated,     // fewer or more bytes than the header announces
        BadDatabase,   // a database part does not open here or lacks its tables
        CannotStage,
    };

    struct Result
    {
        Status status = Ok;
        QString path;  // the pack written, or the file imported
        bool restart = false;
    };

    // What an import may leave for the restart: the staged file is put in the target's place and the target
    // kept as previous.
    struct StagedFile
    {
        QString target;
        QString staged;
        QString previous;
    };

    // dataDir holds the databases, "screen.xml" and "E-Map"; userConfig is the user settings file.
    zqlocaldatapack();
    zqlocaldatapack(const QString &dataDir, const QString &userConfig);
    ~zqlocaldatapack();
    zqlocaldatapack(const zqlocaldatapack &) = delete;
    zqlocaldatapack &operator=(const zqlocaldatapack &) = delete;

    // Writes folder/base.bin; a partly written pack is removed. withLocal adds "Local.db".
    Result exportTo(const QString &folder, const QString &password, bool withLocal);
    // A pack, or a plain base database (a file whose suffix has no "bin").
    Result importFile(const QString &path, const QString &password);

    QList<StagedFile> stagedFiles() const;
    // Puts every staged file in place; on the restart, after the connections are closed. False when a step failed,
    // each named in errors; a failed swap keeps the target it had.
    bool swapInStagedFiles(QStringList *errors = nullptr) const;
    void discardStagedFiles() const;

    // The user's roads: dialogs, checks and messages. runImport is true when the client is to restart.
    static void runExport(QWidget *parent);
    static bool runImport(QWidget *parent);
    // The text of a status for the message pop-up.
    static QString statusText(Status status);

private:
    struct Part;
    Result importPack(const QString &path, const QString &password);
    Result importDatabase(const QString &path);
    bool stage(const QString &staged, const QByteArray &bytes) const;
    void *context();

    QString m_dataDir;
    QString m_userConfig;
    void *m_context = nullptr;
};
