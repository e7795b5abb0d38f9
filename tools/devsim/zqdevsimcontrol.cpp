#include "zqdevsimcontrol.h"

#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqnetproto.h"

namespace {

Json::Value failure(const std::string &why)
{
    Json::Value v;
    v["result"] = "error";
    v["error"] = why;
    return v;
}

int number(const Json::Value &c, const char *key, int fallback)
{
    return c[key].isInt() ? c[key].asInt() : fallback;
}

std::string text(const Json::Value &c, const char *key)
{
    return c[key].isString() ? c[key].asString() : std::string();
}

bool flag(const Json::Value &c, const char *key, bool fallback)
{
    return c[key].isBool() ? c[key].asBool() : fallback;
}

}  // namespace

Json::Value zqdevsimcontrol::run(zqdevsim &sim, const Json::Value &c)
{
    if (!c.isObject() || !c["command"].isString())
        return failure("a command is an object with a \"command\" text");
    const std::string name = c["command"].asString();
    Json::Value ok;
    ok["result"] = "success";

    if (name == "status") {
        ok["search port"] = sim.searchPort();
        ok["forwarder port"] = sim.forwarderPort();
        ok["control port"] = sim.controlPort();
        ok["ca file"] = sim.caFile();
        ok["devices"] = Json::arrayValue;
        for (int i = 0; i < sim.deviceCount(); ++i)
            ok["devices"].append(sim.device(i)->status());
        return ok;
    }
    if (name == "add device") {
        zqdevsimdeviceconfig config;
        std::string error;
        if (!zqdevsimjson::readDevice(c, config, error))
            return failure(error);
        const int index = sim.addDevice(config, &error);
        if (index < 0)
            return failure(error);
        ok["device"] = index;
        ok["status"] = sim.device(index)->status();
        return ok;
    }

    zqdevsimdevice *d = sim.device(number(c, "device", 0));
    if (!d)
        return failure("no such device");
    const int channel = number(c, "channel", 0);
    if (name == "alarm") {
        d->injectAlarm(channel, text(c, "type").empty() ? "motion" : text(c, "type"));
    } else if (name == "message") {
        const int message = number(c, "message", -1);
        if (message < 0 || message > 65535)
            return failure("message must be 0 to 65535");
        if (c["hex"].isString()) {
            std::vector<uint8_t> bytes;
            if (!zqnp::fromHex(c["hex"].asString(), bytes))
                return failure("hex is not hexadecimal");
            d->injectMessage(message, bytes, false);
        } else {
            const std::string t = text(c, "text");
            d->injectMessage(message, std::vector<uint8_t>(t.begin(), t.end()), true);
        }
    } else if (name == "channel status") {
        d->setChannelOnline(channel, flag(c, "online", true));
    } else if (name == "face report") {
        const int kind = number(c, "kind", 0);
        if (kind < 0 || kind > 255)
            return failure("kind must be 0 to 255");
        d->injectFaceReport(channel, kind);
    } else if (name == "param answer") {
        d->setParamAnswer(text(c, "match"), text(c, "answer"));
    } else if (name == "http alarm") {
        Json::Value alarm;
        alarm["alarm_list"].append(c["alarm"]);
        d->injectHttpAlarm(alarm);
    } else if (name == "refuse login") {
        d->refuseLogins(number(c, "code", zqnp::LoginBadPassword), number(c, "count", -1));
    } else if (name == "slow") {
        d->setSlowMs(number(c, "ms", 0));
    } else if (name == "malformed") {
        d->setMalformed(flag(c, "on", true));
    } else if (name == "refuse streams") {
        d->setStreamRefusal(number(c, "status", 0), number(c, "channel", -1));
    } else if (name == "talk status") {
        d->setTalkStatus(text(c, "status"));
    } else if (name == "upgrade result") {
        d->setUpgradeResult(number(c, "code", 0));
    } else if (name == "http fault") {
        zqdevsimhttpfault fault;
        fault.delayMs = number(c, "delay ms", 0);
        fault.status = number(c, "status", 0);
        fault.result = text(c, "result");
        fault.drop = flag(c, "drop", false);
        fault.reason = text(c, "reason");
        fault.errorCode = text(c, "error code");
        fault.silent = flag(c, "silent", false);
        fault.body = text(c, "body");
        fault.count = number(c, "count", -1);
        if (fault.delayMs < 0 || fault.status < 0 || fault.status > 999 || fault.count < -1)
            return failure("delay ms and count must not be negative, status is 0 to 999");
        d->setHttpFault(text(c, "path").empty() ? "*" : text(c, "path"), fault);
    } else if (name == "clear http faults") {
        if (text(c, "path").empty())
            d->clearHttpFaults();
        else
            d->clearHttpFault(text(c, "path"));
    } else if (name == "http requests") {
        ok["requests"] = Json::arrayValue;
        for (const zqdevsimapirequest &r : d->apiRequests(text(c, "path"))) {
            Json::Value v;
            v["sequence"] = Json::UInt64(r.sequence);
            v["method"] = r.method;
            v["path"] = r.path;
            v["body"] = r.body;
            v["arrived ms"] = Json::Int64(r.arrivedMs);
            v["answered ms"] = Json::Int64(r.answeredMs);
            ok["requests"].append(v);
        }
        if (flag(c, "clear", false))
            d->clearApiRequests();
    } else if (name == "user") {
        zqdevsimuser user;
        user.name = text(c, "name");
        user.password = text(c, "password");
        user.disabled = flag(c, "disabled", false);
        user.noRight = flag(c, "no right", false);
        user.forceChange = flag(c, "force change", false);
        if (user.name.empty())
            return failure("a user needs a name");
        d->setUser(user);
    } else if (name == "certificate") {
        std::string why;
        if (!d->useSelfSignedCertificate(text(c, "kind") == "self-signed", why))
            return failure(why);
    } else if (name == "drop") {
        d->dropConnections();
    } else if (name == "reboot") {
        d->reboot(number(c, "ms", 3000));
    } else if (name == "log") {
        ok["log"] = Json::arrayValue;
        for (const std::string &line : d->log())
            ok["log"].append(line);
    } else {
        return failure("unknown command " + name);
    }
    return ok;
}
