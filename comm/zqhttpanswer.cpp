#include "zqhttpanswer.h"

#include "zqgzip.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTextCodec>

void zqhttpanswer::decode(const QByteArray &body, bool gzip, int httpStatus, HttpReplyData &reply)
{
    reply.raw = gzip ? zqgzip::uncompress(body) : body;
    QTextCodec::ConverterState state;
    QString text = QTextCodec::codecForName("UTF-8")->toUnicode(reply.raw.constData(), reply.raw.size(), &state);
    if (state.invalidChars > 0) {
        if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
            text = gbk->toUnicode(reply.raw);
    }
    reply.text = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.text, &error);
    if (error.error != QJsonParseError::NoError) {
        reply.status = HttpReplyData::NotJson;
    } else {
        reply.json = document.object();
        reply.status = httpStatus == 200 ? HttpReplyData::Ok : HttpReplyData::NotOk;
    }
    reply.json.insert(QStringLiteral("currentIndex"), reply.cmdId);
    reply.json.insert(QStringLiteral("htt_status"), httpStatus);
}
