#include "pswrulecheck.h"

#include "zqdevkeypair.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

int boundedInt(const QJsonValue &value, int fallback, int low, int high)
{
    if (!value.isDouble())
        return fallback;
    return qBound(low, value.toInt(fallback), high);
}

bool inClass(QChar c, const QString &name, const QString &special)
{
    if (name == QLatin1String("ALPHA"))
        return c.isUpper() && c.unicode() < 128;
    if (name == QLatin1String("alpha"))
        return c.isLower() && c.unicode() < 128;
    if (name == QLatin1String("Alpha") || name == QLatin1String("ALLAlpha"))
        return c.isLetter() && c.unicode() < 128;
    if (name == QLatin1String("digit"))
        return c.isDigit() && c.unicode() < 128;
    if (name == QLatin1String("special"))
        return special.isEmpty() ? (c.isPrint() && !c.isLetterOrNumber() && c.unicode() < 128) : special.contains(c);
    return false;
}

}  // namespace

PswRuleCheck::PswRuleCheck() : m_keys(new zqDevKeyPair) {}

PswRuleCheck::~PswRuleCheck() = default;

void PswRuleCheck::parseAccountRules(const QJsonObject &rules)
{
    m_minLength = boundedInt(rules.value(QLatin1String("min_length")), 8, 1, kLongestPassword);
    m_maxLength = boundedInt(rules.value(QLatin1String("max_length")), 32, m_minLength, kLongestPassword);
    m_notSameUser = rules.value(QLatin1String("not_same_username")).toBool();
    m_combinations = boundedInt(rules.value(QLatin1String("character_combinations_num")), 0, 0, 5);
    static const QStringList known = {QStringLiteral("ALPHA"), QStringLiteral("alpha"), QStringLiteral("Alpha"),
                                      QStringLiteral("digit"), QStringLiteral("special"), QStringLiteral("ALLAlpha")};
    m_classes.clear();
    for (const QJsonValue &v : rules.value(QLatin1String("character_combinations")).toArray())
        if (known.contains(v.toString()) && !m_classes.contains(v.toString()))
            m_classes << v.toString();
    m_denied.clear();
    for (const QJsonValue &v : rules.value(QLatin1String("deny_password")).toArray())
        if (v.isString() && m_denied.size() < kMostDenied)
            m_denied << v.toString().left(kLongestPassword);
    m_special = rules.value(QLatin1String("special")).toString().left(kLongestPassword);
    m_rulesLoaded = true;
}

void PswRuleCheck::setPeerKey(const QString &key, int seq)
{
    m_peerKey = key;
    m_seq = seq;
}

QString PswRuleCheck::encryptPsw(const QString &password)
{
    m_password = password;
    QString cipher;
    return m_keys->encrypt(m_peerKey, password, &cipher) ? cipher : QString();
}

bool PswRuleCheck::checkPswRule(QString *message) const
{
    QString why;
    if (m_password.size() < m_minLength || m_password.size() > m_maxLength)
        why = tr("The password must have %1 to %2 characters.").arg(m_minLength).arg(m_maxLength);
    else if (m_notSameUser && m_password.compare(m_user, Qt::CaseInsensitive) == 0)
        why = tr("The password must differ from the user name.");
    else if (m_denied.contains(m_password))
        why = tr("This password is not allowed.");
    else if (m_combinations > 0 && !m_classes.isEmpty()) {
        int met = 0;
        for (const QString &name : m_classes) {
            for (const QChar c : m_password)
                if (inClass(c, name, m_special)) {
                    ++met;
                    break;
                }
        }
        if (met < m_combinations)
            why = tr("The password must combine at least %1 of these kinds of characters: %2.")
                      .arg(m_combinations)
                      .arg(m_classes.join(QLatin1String(", ")));
    }
    if (message)
        *message = why;
    return why.isEmpty();
}

void PswRuleCheck::renewKey() { m_keys->renew(); }

void PswRuleCheck::reset()
{
    m_password.clear();
    m_peerKey.clear();
    m_seq = 0;
    m_rulesLoaded = false;
    m_minLength = 8;
    m_maxLength = 32;
    m_notSameUser = false;
    m_combinations = 0;
    m_classes.clear();
    m_denied.clear();
    m_special.clear();
}

QString PswRuleCheck::publicKey() const { return m_keys->publicKey(); }
