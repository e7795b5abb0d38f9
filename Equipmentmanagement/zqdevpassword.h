#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "zqtransferkey.h"

class PswRuleCheck;

// The device password requests of the JSON device API: paths, bodies and the answers' fields. Answers are
// device input: every text is bounded and every value type-checked before use.
namespace zqDevPassword {

enum Command {
    CmdFirstPassword = 145,
    CmdLoginRange = 165,
    CmdAccountRules = 168,
    CmdTransKey = 169,
    CmdRecoverRange = 172,
    CmdRecoverSet = 175,
    CmdRecoverAuthRange = 176,
    CmdRecoverAuthGet = 177,
    CmdSaltKey = 178,
    CmdRecoverAuthSet = 179,
    CmdRecoverWaysSet = 237,
    CmdMaintenanceSalt = 255,
    CmdParamExport = 256,
    CmdDoubleAuthKey = 320,
    CmdDoubleAuthSet = 324,
};
constexpr int kTimeoutSeconds = 60;
// Device texts longer than this are cut before they are shown or stored.
constexpr int kLongestText = 256;
constexpr int kMostQuestions = 15;

struct Request
{
    QString path;
    QJsonObject body;
};
// Path and body of a request that needs nothing of the caller (the reads and the transfer keys); an empty path
// for other commands.
Request request(int command);
QString pathOf(int command);
// {"version": "1.0", "data": data}
QJsonObject envelope(const QJsonObject &data);

// "result" is "success".
bool succeeded(const QJsonObject &answer);
// The device's "reason", bounded; shown as plain text only.
QString reason(const QJsonObject &answer);

// The first record of data."Key_lists", its key cut to kLongestText.
using KeyRecord = zqTransferKey;
KeyRecord firstKey(const QJsonObject &answer);

struct LoginRange
{
    bool supportRecover = false;
    bool recoverNeedsAuth = false;
    bool setRecoverEnable = false;
    bool useRecover = false;
    bool passwordEnc = false;
    bool firstLogin = false;
    int maxLength = 15;
    int minLength = 8;
};
bool parseLoginRange(const QJsonObject &answer, LoginRange *out);

struct RecoverRange
{
    bool answers = false;
    bool certificate = false;
    bool superPwd = false;
    int answerMin = 0;
    int answerMax = 0;
    QList<int> questions;
};
bool parseRecoverRange(const QJsonObject &answer, RecoverRange *out);

struct Bounds
{
    int min = 0;
    int max = 0;
};
struct AuthRange
{
    QStringList modes;
    Bounds answer;
    Bounds certificate;
    Bounds superPwd;
};
bool parseAuthRange(const QJsonObject &answer, AuthRange *out);

struct AuthInfo
{
    QString mode;
    QList<int> questions;
    QString mac;
    QString systemTime;
};
bool parseAuthInfo(const QJsonObject &answer, AuthInfo *out);

// The message of an "/API/RecoverPassword/Authorization/Set" answer: its language text, 0 for none. success is
// set for the success text.
int authSetMessage(const QJsonObject &answer, bool foundDevice, bool *success = nullptr);

// What the operator chose for a first password.
struct FirstPassword
{
    QString password;
    bool syncActivation = true;
    QString activationPassword;
    bool keepDefaultConnectPwd = false;
    // The device reported a camera activation password of its own.
    bool deviceHasActivationPwd = false;
};
// The plain form; rules may be null (no public key, key number 0).
QJsonObject firstPasswordPlain(const FirstPassword &input, const PswRuleCheck *rules);
// The encrypted form under the device key the rules object holds; false with a message when the password breaks
// the rules or nothing could be sealed (no device key). The activation password goes under a renewed key.
bool firstPasswordEncrypted(const FirstPassword &input, PswRuleCheck &rules, QJsonObject *data, QString *message);

// Recovery set-up data of a dialog that was not accepted: every way switched off.
QJsonObject recoveryWaysOff();

// Secondary authentication from the maintenance salt answer. Without a salt record the stored password would
// travel as it is: only when plainAllowed; false otherwise and for a salt that cannot be used.
bool secondaryAuthentication(const QString &password, const QJsonObject &saltAnswer, bool plainAllowed,
                             QJsonObject *data);

// The second user's authorisation of a login that waits for one: the password sealed under the device's
// "base_x_public" key of the transfer key answer, never in clear. False without a usable key record, for an empty
// user or password, or when nothing could be sealed.
bool doubleAuthorisation(const QString &user, const QString &password, const QJsonObject &keyAnswer,
                         QJsonObject *data);

}  // namespace zqDevPassword
