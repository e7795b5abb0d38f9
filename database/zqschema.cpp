#include "zqschema.h"

#include "zqsqlcipherdriver.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kKeyCheckTable = "CREATE TABLE TKeyCheck(Name TEXT PRIMARY KEY, Value TEXT NOT NULL)";

const char *const kBaseTables[] = {
    "CREATE TABLE TDevice(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Address TEXT, DeviceID TEXT, "
    "IDType INTEGER, Port INTEGER, User TEXT, Password TEXT, ChannelNum INTEGER, IsVirtualDevice BOOL, "
    "FactoryType INTEGER, encode INTEGER, AgreementType TEXT, EquipmentType TEXT, LoginType INTEGER, P2PID TEXT, "
    "GroupID INTEGER, SupportFaceOP BOOL, AnalogNum INTEGER DEFAULT 0, WebPort INTEGER DEFAULT 80, "
    "MediaPort INTEGER DEFAULT 9000, EnableHttpCheck BOLB DEFAULT 1, DevType INTEGER DEFAULT 0, "
    "LoginPortType INTEGER DEFAULT 3, CheckSelPortType BOLB DEFAULT 0, Version TEXT, AutoLogin BOOLEAN DEFAULT 0, "
    "CloudId TEXT, Did TEXT, DeviceLoginModel INTEGER DEFAULT 0, CloudRoute BOOLEAN DEFAULT 0, "
    "IgnoreHddAlarm BOOLEAN DEFAULT 0)",
    "CREATE TABLE TGroup(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, parentID INTEGER DEFAULT 0, "
    "GroupType INTEGER DEFAULT 1, GroupLoginModel INTEGER DEFAULT 0, CloudGroupID INTEGER DEFAULT 0)",
    "INSERT INTO TGroup(ID, Name, parentID, GroupType, GroupLoginModel, CloudGroupID) VALUES(1, 'root', 0, 1, 0, 0)",
    "INSERT INTO TGroup(ID, Name, parentID, GroupType, GroupLoginModel, CloudGroupID) "
    "VALUES(2, 'customgroup', 0, 10, 0, 0)",
    "CREATE TABLE TGroupChannel(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, GroupID INTEGER, DeviceID INTEGER, "
    "NO INTEGER, StreamType INTEGER, Reserve2 INTEGER DEFAULT 0, HasRecord BOLB DEFAULT 0, "
    "PreviewFishEyeMode INTEGER DEFAULT 41, PlayBackEyeMode INTEGER DEFAULT 41, "
    "LocalPlayBackEyeMode INTEGER DEFAULT 41, ChannelLoginModel INTEGER DEFAULT 0)",
    "CREATE TABLE TUser(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL, Password TEXT NOT NULL, "
    "Type INTEGER DEFAULT 1, LoginTimes INTEGER DEFAULT 0, LastLoginTime TEXT DEFAULT '', "
    "AutoLogin BOOL DEFAULT 0, RememberPwd BOOL DEFAULT 0, PwdLength INTEGER DEFAULT 0, "
    "LastLoginPwd TEXT DEFAULT '', RightID INTEGER DEFAULT 1, ChangePwd BOOL DEFAULT 0)",
    "CREATE TABLE TUserPwdSecurity(ID INTEGER PRIMARY KEY AUTOINCREMENT, QuestionID INTEGER, Answer TEXT NOT NULL)",
    "CREATE TABLE TRight(ID             INTEGER  PRIMARY KEY   AUTOINCREMENT,Name           TEXT, "
    "Right          INTEGER)",
    "INSERT INTO TRight(ID, Right) VALUES(1, 4294967295)",
    "CREATE TABLE TChannelRight(RightID INTEGER REFERENCES TRight(ID) ON DELETE CASCADE, GroupChannelID INTEGER, "
    "DeviceID INTEGER, ChRights INTEGER)",
    "CREATE UNIQUE INDEX unique_RightID_GroupChannelID ON TChannelRight (RightID, GroupChannelID)",
    kKeyCheckTable,
    // Attendance: rules, scenes, corrections and persons.
    "CREATE TABLE TAttendanceBasicRules(Weekend_settings INTEGER, Late INTEGER, Leave_early INTEGER, "
    "No_sign_in INTEGER, Not_signed_out INTEGER, On_duty_time TEXT, Off_duty_time TEXT, Out_effective_time TEXT, "
    "In_effective_time TEXT, Rest_time TEXT, Rest_config INTEGER)",
    "CREATE TABLE TAttendanceHolidaySetting(Holiday TEXT, Days INTEGER, Holiday_type INTEGER, Date DATE, "
    "Grade INTEGER, Annual_cycle BOOL)",
    "CREATE TABLE TAttendanceOvertimeSetting(Overtime_level INTEGER, Level_state BOOL, Mon TEXT, Tue TEXT, Wed TEXT, "
    "Thu TEXT, Fri TEXT, Sat TEXT, Sun TEXT, Hour_ratio REAL, Weekend_overtime INTEGER)",
    "CREATE TABLE TAttendanceLeaveSetting(Leave_Type TEXT)",
    "CREATE TABLE TAttendanceType(L_Type TEXT, Type TEXT)",
    "CREATE TABLE TAttendanceScene(ID INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID INTEGER, ThemeName TEXT, "
    "GroupIDList TEXT, ChannelIDList TEXT, Type INTEGER, StartTime TEXT, EndTime TEXT, IndexTime INTEGER)",
    "CREATE TABLE TAttendanceFillCheck(ID INTEGER PRIMARY KEY AUTOINCREMENT, personID INTEGER, StartTime TEXT, "
    "EndTime TEXT, MainType TEXT, SubType TEXT, Remark TEXT)",
    "CREATE TABLE TPersonnelManagement(ID INTEGER PRIMARY KEY AUTOINCREMENT, FACENAME TEXT, GRPID INTEGER, "
    "SEX INTEGER, AGE INTEGER, IDCODE TEXT, PHONE TEXT, FEATURE TEXT, FTVERION INTEGER, DeviceID INTEGER, "
    "FACEID INTEGER)",
    // User and Password of the remembered devices in the stored form of encodeDeviceText.
    "CREATE TABLE TDevForCMSLogin(ID INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT, Port INTEGER, User TEXT, Password TEXT, "
    "RemeberPwd BOOL DEFAULT 0, LastLogin BOOL DEFAULT 0, newP2PID TEXT, realport INTEGER, WebPort INTEGER, "
    "MediaPort INTEGER, LoginPortType INTEGER)",
    "CREATE TABLE TCruisePlan(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, bDefault BOOL DEFAULT 0)",
    // A deleted plan takes its views with it, and a deleted view its windows.
    "CREATE TABLE TView(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, ScreenIndex INTEGER, Time INTEGER, "
    "CruisePlanID INTEGER REFERENCES TCruisePlan(ID) ON DELETE CASCADE)",
    "CREATE TABLE TViewChannel(ID INTEGER PRIMARY KEY AUTOINCREMENT, ChID INTEGER, VideoIndex INTEGER, "
    "ViewChStream INTEGER, ViewID INTEGER REFERENCES TView(ID) ON DELETE CASCADE)",
};

const char *const kAlarmTables[] = {
    "CREATE TABLE TChannelAlarmConfig(ID             INTEGER  PRIMARY KEY   AUTOINCREMENT, ChannelID      INTEGER, "
    "TriggerCapture BLOB, TriggerRecord  BLOB, TriggerPopup   BLOB, TriggerSound   BLOB, AlarmType      INTEGER, "
    "IntelligentBit BIGINT, AIFDAlarm      TEXT, AILPDAlarm     TEXT, AIBit          BIGINT, ScheduleID     TEXT, "
    "isChannel      INTEGER, TriggerEmail   BLOB, AlarmLevel     TEXT )",
    "CREATE TABLE IF NOT EXISTS HybridObjectChannelConfig(\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"BindID\" INTEGER, \"Bcheck\" BOOLEAN, \"SceneType\" INTEGER, \"CcSearchType\" INTEGER)",
    "CREATE TABLE IF NOT EXISTS HybridObjectDeviceConfig(\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"BindID\" INTEGER, \"Bcheck\" BOOLEAN, \"SceneType\" INTEGER, \"CcSearchType\" INTEGER)",
    "CREATE TABLE IF NOT EXISTS TAlarmLog(ID INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER, GroupID INTEGER, "
    "GroupDeviceID INTEGER, GroupChannelID INTEGER, HappenTime TEXT, LogType INTEGER, Content INTEGER, Comment TEXT)",
};

// The local recording tables; the dated alarm and calendar tables are made by their classes.
const char *const kLocalTables[] = {
    "CREATE TABLE TAlarmAndManualSchedule(ChannelID INTEGER, IsChecked BOOL, IsStart BOOL)",
    "CREATE TABLE TLocalAlarmRecordFileInfo(ID INTEGER PRIMARY KEY AUTOINCREMENT, GroupDevId INTEGER, "
    "ChannelId INTEGER, filePath TEXT, StartTime TEXT, EndTime TEXT, Factory INTEGER, AlarmType INTEGER, "
    "SaveStartTime TEXT, SaveTime TEXT, Lock BOOL)",
    "CREATE TABLE TLocalManualRecordFileInfo(ID INTEGER PRIMARY KEY AUTOINCREMENT, GroupDevId INTEGER, "
    "ChannelId INTEGER, filePath TEXT, StartTime TEXT, EndTime TEXT, Factory INTEGER, SaveStartTime TEXT, "
    "SaveTime TEXT)",
};

template <size_t N>
QStringList toList(const char *const (&items)[N])
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

} // namespace

QString zqSchema::keyCheckTable() { return QString::fromLatin1(kKeyCheckTable); }

QStringList zqSchema::statements(const QString &connection)
{
    if (connection == QLatin1String("base"))
        return toList(kBaseTables);
    if (connection == QLatin1String("Alarm"))
        return toList(kAlarmTables);
    if (connection == QLatin1String("Local"))
        return toList(kLocalTables);
    return QStringList();
}

bool zqSchema::writeTemplate(const QString &connection, const QString &path, QString *error)
{
    zqRegisterSqlDrivers();
    QFile::remove(path);
    const QString name = QStringLiteral("zq_template_") + connection;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            ok = false;
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            QStringList all = statements(connection);
            all.prepend(QStringLiteral("BEGIN IMMEDIATE"));
            all << QStringLiteral("PRAGMA user_version = %1").arg(kTemplateVersion) << QStringLiteral("COMMIT");
            for (const QString &sql : qAsConst(all)) {
                if (!query.exec(sql)) {
                    ok = false;
                    if (error)
                        *error = query.lastError().text() + QStringLiteral(": ") + sql;
                    break;
                }
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        QFile::remove(path);
    return ok;
}
