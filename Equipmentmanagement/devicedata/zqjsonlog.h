#pragma once

#include <QJsonObject>
#include <QString>

// Device answers for the log: members that carry passwords, tokens, cookies or keys are masked at any depth,
// and the text is bounded.
namespace zqjsonlog {

QJsonObject withoutSecrets(const QJsonObject &object);
QString loggable(const QJsonObject &object);

} // namespace zqjsonlog
