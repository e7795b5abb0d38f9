#include "zqdevpassword.h"

#include "pswrulecheck.h"
#include "zqdevkeypair.h"

#include <QJsonArray>

namespace zqDevPassword {

namespace {

const QString kVersion = QStringLiteral("1.0");

QJsonObject dataOf(const QJsonObject &answer) { return answer.value(QLatin1String("data")).toObject(); }

bool flag(const QJsonObject &object, const char *key) { return object.value(QLatin1String(key)).toBool(); }

int number(const QJsonObject &object, const char *key, int fallback = 0)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    return int(qBound(-1e9, v.toDouble(), 1e9));
}

QString text(const QJsonValue &value) { return value.isString() ? value.toString().left(kLongestText) : QString(); }

Bounds boundsOf(const QJsonObject &object)
{
    Bounds b;
    if (object.contains(QLatin1String("min_len")) && object.contains(QLatin1String("max_len"))) {
        b.min = qBound(0, number(object, "min_len"), kLongestText);
        b.max = qBound(b.min, number(object, "max_len"), kLongestText);
    }
    return b;
}

// "enc_answers" when present, else "answers": the bounds of its first item.
Bounds answerBounds(const QJsonObject &data)
{
    const QString key = data.contains(QLatin1String("enc_answers")) ? QStringLiteral("enc_answers")
                                                                      : QStringLiteral("answers");
    const QJsonArray items = data.value(key).toObject().value(QLatin1String("items")).toArray();
    return items.isEmpty() ? Bounds() : boundsOf(items.first().toObject());
}

QList<int> questionNumbers(const QJsonArray &items)
{
    QList<int> out;
    for (const QJsonValue &v : items) {
        if (out.size() >= kMostQuestions)
            break;
        if (v.isDouble() && v.toInt() >= 1 && v.toInt() <= 1000)
            out << v.toInt();
    }
    return out;
}

QJsonObject keyRequest(const char *type)
{
    return envelope(QJsonObject{{QStringLiteral("type"), QJsonArray{QString::fromLatin1(type)}}});
}

}  // namespace

QString pathOf(int command)
{
    switch (command) {
    case CmdFirstPassword: return QStringLiteral("/API/FirstLogin/Password/Set");
    case CmdLoginRange: return QStringLiteral("/API/Login/Range");
    case CmdAccountRules: return QStringLiteral("/API/AccountRules/Get");
    case CmdTransKey:
    case CmdSaltKey: return QStringLiteral("/API/Login/TransKey/Get");
    case CmdRecoverRange: return QStringLiteral("/API/RecoverPassword/Range");
    case CmdRecoverSet:
    case CmdRecoverWaysSet: return QStringLiteral("/API/RecoverPassword/Set");
    case CmdRecoverAuthRange: return QStringLiteral("/API/RecoverPassword/Authorization/Range");
    case CmdRecoverAuthGet: return QStringLiteral("/API/RecoverPassword/Authorization/Get");
    case CmdRecoverAuthSet: return QStringLiteral("/API/RecoverPassword/Authorization/Set");
    case CmdMaintenanceSalt: return QStringLiteral("/API/Maintenance/TransKey/Get");
    case CmdParamExport: return QStringLiteral("/API/Maintenance/ParamManagement/Get");
    case CmdDoubleAuthKey: return QStringLiteral("/API/Login/TransKey/Get");
    case CmdDoubleAuthSet: return QStringLiteral("/API/Login/DoubleCheck/Set");
    default: return QString();
    }
}

Request request(int command)
{
    switch (command) {
    case CmdLoginRange:
    case CmdRecoverRange:
    case CmdRecoverAuthRange:
    case CmdRecoverAuthGet: return {pathOf(command), QJsonObject()};
    case CmdAccountRules: return {pathOf(command), QJsonObject{{QStringLiteral("version"), kVersion}}};
    case CmdTransKey:
    case CmdDoubleAuthKey: return {pathOf(command), keyRequest("base_x_public")};
    case CmdSaltKey:
    case CmdMaintenanceSalt: return {pathOf(command), keyRequest("base_salt")};
    default: return {};
    }
}

QJsonObject envelope(const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("version"), kVersion}, {QStringLiteral("data"), data}};
}

bool succeeded(const QJsonObject &answer) { return answer.value(QLatin1String("result")).toString() == QLatin1String("success"); }

QString reason(const QJsonObject &answer) { return text(answer.value(QLatin1String("reason"))); }

KeyRecord firstKey(const QJsonObject &answer) { return zqFirstTransferKey(answer, kLongestText); }

bool parseLoginRange(const QJsonObject &answer, LoginRange *out)
{
    const QJsonObject data = dataOf(answer);
    if (!out || data.isEmpty())
        return false;
    out->supportRecover = flag(data, "support_recover_password");
    out->recoverNeedsAuth = flag(data, "recover_password_need_authentication");
    out->setRecoverEnable = flag(data, "set_recover_password_enable");
    out->useRecover = flag(data, "use_recover_password");
    out->passwordEnc = flag(data, "password_enc");
    out->firstLogin = flag(data, "first_login_flag");
    const QJsonObject password = data.value(QLatin1String("password")).toObject();
    const Bounds b = boundsOf(password);
    if (b.max > 0) {
        out->minLength = qMax(1, b.min);
        out->maxLength = qMax(out->minLength, b.max);
    }
    return true;
}

bool parseRecoverRange(const QJsonObject &answer, RecoverRange *out)
{
    const QJsonObject data = dataOf(answer);
    if (!out || data.isEmpty())
        return false;
    out->answers = data.contains(QLatin1String("answer_flag"));
    out->certificate = data.contains(QLatin1String("certificate_flag"));
    out->superPwd = data.contains(QLatin1String("super_pwd_flag"));
    const Bounds b = answerBounds(data);
    out->answerMin = b.min;
    out->answerMax = b.max;
    const QJsonArray outer = data.value(QLatin1String("questions")).toObject().value(QLatin1String("items")).toArray();
    out->questions = outer.isEmpty()
                         ? QList<int>()
                         : questionNumbers(outer.first().toObject().value(QLatin1String("items")).toArray());
    return true;
}

bool parseAuthRange(const QJsonObject &answer, AuthRange *out)
{
    const QJsonObject data = dataOf(answer);
    if (!out || data.isEmpty())
        return false;
    out->modes.clear();
    for (const QJsonValue &v : data.value(QLatin1String("mode")).toObject().value(QLatin1String("items")).toArray())
        if (v.isString() && out->modes.size() < 8)
            out->modes << v.toString().left(32);
    out->answer = answerBounds(data);
    out->certificate = boundsOf(data.value(QLatin1String("certificate")).toObject());
    out->superPwd = boundsOf(data.value(QLatin1String("super_pwd")).toObject());
    return true;
}

bool parseAuthInfo(const QJsonObject &answer, AuthInfo *out)
{
    const QJsonObject data = dataOf(answer);
    if (!out || data.isEmpty())
        return false;
    out->mode = text(data.value(QLatin1String("mode")));
    out->questions = out->mode == QLatin1String("Answer")
                         ? questionNumbers(data.value(QLatin1String("questions")).toArray())
                         : QList<int>();
    out->mac = text(data.value(QLatin1String("mac_address")));
    out->systemTime = text(data.value(QLatin1String("system_time")));
    return true;
}

int authSetMessage(const QJsonObject &answer, bool foundDevice, bool *success)
{
    if (success)
        *success = succeeded(answer);
    if (succeeded(answer))
        return 273;
    struct Phrase
    {
        const char *phrase;
        int text;
    };
    // Tried in this order: a word holding two phrases gives the first one's text.
    static const Phrase phrases[] = {
        {"The request data error", 2959}, {"Not support", 2514},
        {"Authentication failed", 2513},  {"The password is empty", 2960},
        {"The password length error", 2961}, {"The password is not conform to rules", 2962},
        {"Save parameter failed", 2963},  {"param_error", 2509},
        {"data_error", 2529},
    };
    const QString code = answer.value(QLatin1String("error_code")).toString();
    for (const Phrase &p : phrases) {
        if (!code.contains(QLatin1String(p.phrase), Qt::CaseSensitive))
            continue;
        if (p.text == 2529 && !foundDevice)
            return 0;
        return p.text;
    }
    return 0;
}

QJsonObject firstPasswordPlain(const FirstPassword &input, const PswRuleCheck *rules)
{
    QJsonObject data{{QStringLiteral("password"), input.password},
                     {QStringLiteral("confirm_password"), input.password},
                     {QStringLiteral("syn_activation_pwd"), input.syncActivation},
                     {QStringLiteral("bUse_default_connect_pwd"), input.keepDefaultConnectPwd}};
    if (!input.syncActivation)
        data.insert(QStringLiteral("activation_pwd"),
                    QJsonObject{{QStringLiteral("cipher"), input.activationPassword},
                                {QStringLiteral("peer_key"), rules ? rules->publicKey() : QString()},
                                {QStringLiteral("seq"), rules ? rules->seq() : 0}});
    return data;
}

bool firstPasswordEncrypted(const FirstPassword &input, PswRuleCheck &rules, QJsonObject *data, QString *message)
{
    const QString cipher = rules.encryptPsw(input.password);
    QString why;
    if (!rules.checkPswRule(&why)) {
        if (message)
            *message = why;
        return false;
    }
    if (cipher.isEmpty()) {
        if (message)
            message->clear();
        return false;
    }
    QJsonObject out{{QStringLiteral("base_enc_password"),
                     QJsonObject{{QStringLiteral("cipher"), cipher},
                                 {QStringLiteral("seq"), rules.seq()},
                                 {QStringLiteral("peer_key"), rules.publicKey()}}},
                    {QStringLiteral("syn_activation_pwd"), input.syncActivation},
                    {QStringLiteral("bUse_default_connect_pwd"), input.keepDefaultConnectPwd}};
    if (!input.syncActivation && input.deviceHasActivationPwd) {
        QString activation;
        if (rules.rulesLoaded()) {
            rules.renewKey();
            activation = rules.encryptPsw(input.activationPassword);
            rules.encryptPsw(input.password);  // the rules test the account password again
        }
        out.insert(QStringLiteral("activation_pwd"),
                   QJsonObject{{QStringLiteral("cipher"), activation},
                               {QStringLiteral("peer_key"), rules.publicKey()},
                               {QStringLiteral("seq"), rules.seq()}});
    }
    if (data)
        *data = out;
    return true;
}

QJsonObject recoveryWaysOff()
{
    return QJsonObject{{QStringLiteral("answer_flag"), 0}, {QStringLiteral("email_flag"), 0},
                       {QStringLiteral("certificate_flag"), 0}, {QStringLiteral("super_pwd_flag"), 0}};
}

bool secondaryAuthentication(const QString &password, const QJsonObject &saltAnswer, bool plainAllowed,
                             QJsonObject *data)
{
    if (!data)
        return false;
    const KeyRecord salt = firstKey(saltAnswer);
    if (!salt.present) {
        if (!plainAllowed)
            return false;
        *data = QJsonObject{{QStringLiteral("secondary_authentication"), password}};
        return true;
    }
    const QString salted = zqSaltedSecret(password, QByteArray::fromBase64(salt.key.toLatin1()), salt.iter);
    if (salted.isEmpty())
        return false;
    *data = QJsonObject{{QStringLiteral("base_secondary_authentication"),
                         QJsonObject{{QStringLiteral("seq"), salt.seq}, {QStringLiteral("cipher"), salted}}}};
    return true;
}

bool doubleAuthorisation(const QString &user, const QString &password, const QJsonObject &keyAnswer,
                         QJsonObject *data)
{
    const KeyRecord key = firstKey(keyAnswer);
    if (!data || !key.present || user.isEmpty() || password.isEmpty() || !succeeded(keyAnswer))
        return false;
    // A key pair of its own: the client key of one authorisation is never reused for another.
    zqDevKeyPair pair;
    QString cipher;
    if (!pair.encrypt(key.key, password, &cipher) || cipher.isEmpty())
        return false;
    *data = QJsonObject{{QStringLiteral("user_name"), user.left(kLongestText)},
                        {QStringLiteral("base_enc_password"),
                         QJsonObject{{QStringLiteral("cipher"), cipher},
                                     {QStringLiteral("seq"), key.seq},
                                     {QStringLiteral("peer_key"), pair.publicKey()}}}};
    return true;
}

}  // namespace zqDevPassword
