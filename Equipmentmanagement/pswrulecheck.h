#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>

class QJsonObject;
class zqDevKeyPair;

// The password rules of a device account ("admin") and the key that a new password travels under: a key pair
// of its own, made with the object, and the device's transfer key once it is known.
class PswRuleCheck
{
    Q_DECLARE_TR_FUNCTIONS(PswRuleCheck)
public:
    PswRuleCheck();
    ~PswRuleCheck();

    // The "password" object of the account rules answer; every value is bounded, unknown classes are ignored.
    void parseAccountRules(const QJsonObject &rules);
    void setPeerKey(const QString &key, int seq);
    // The cipher text for the device, or empty when there is no device key or the sealing failed. The password
    // is remembered as the one checkPswRule tests.
    QString encryptPsw(const QString &password);
    // False with a readable message when the remembered password breaks the rules.
    bool checkPswRule(QString *message) const;
    // A new key pair of the client; the device key and the rules stay.
    void renewKey();
    // Rules, flags and device key cleared; the key pair stays.
    void reset();

    QString publicKey() const;
    QString peerKey() const { return m_peerKey; }
    int seq() const { return m_seq; }
    bool rulesLoaded() const { return m_rulesLoaded; }
    int minLength() const { return m_minLength; }
    int maxLength() const { return m_maxLength; }

    // Bounds a device may not widen.
    static constexpr int kLongestPassword = 64;
    static constexpr int kMostDenied = 64;

private:
    std::unique_ptr<zqDevKeyPair> m_keys;
    QString m_user = QStringLiteral("admin");
    QString m_password;
    QString m_peerKey;
    int m_seq = 0;
    bool m_rulesLoaded = false;
    int m_minLength = 8;
    int m_maxLength = 32;
    bool m_notSameUser = false;
    int m_combinations = 0;
    QStringList m_classes;
    QStringList m_denied;
    QString m_special;
};
