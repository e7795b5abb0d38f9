#pragma once

#include <QString>
#include <QStringList>

// Every visible text is fetched by id: its 0-based position among the "string" elements of the
// language file in use.
class zqLanguageTable
{
public:
    bool loadXml(const QString &path);
    int count() const { return m_texts.size(); }
    QString text(int id) const;

private:
    QStringList m_texts;
};

void loadLanguageTable(const QString &path);
const zqLanguageTable *languageTable();
// An id outside the table gives an empty text.
QString getLangText(int id);

struct zqLanguageChoice
{
    QString code;     // three-letter code, "ENU" by default
    QString file;     // relative to the program folder
    QString qtLocale; // Qt's translation, empty when there is none
};

class zqClientConfig;
// The language of a bit mask; exactly one known bit selects a language, anything else English.
zqLanguageChoice chooseLanguage(unsigned int mask, const zqClientConfig &config);
