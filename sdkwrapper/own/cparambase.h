#pragma once

#include <string>

class wrapper_device;

// Base of the device parameter pages: one object for each parameter id, shared by every device. The parameter
// registry points a page at the requesting device for the length of one request; the page then talks to that
// device. Getters answer a JSON text, "err" when the page does not serve the request and "no_right" when the
// device refused it for lack of rights; setters answer set_done, set_no_right or anything else for a failure.
// A request runs on the caller's thread; the registry runs one request at a time on a page.
class CParamBase
{
public:
    static constexpr const char *kNotServed = "err";
    static constexpr const char *kNoRight = "no_right";
    enum set_result { set_failed = 0, set_done = 1, set_no_right = 2 };

    CParamBase() = default;
    virtual ~CParamBase() = default;
    CParamBase(const CParamBase &) = delete;
    CParamBase &operator=(const CParamBase &) = delete;

    void setDevice(wrapper_device *device) { m_device = device; }
    // The requesting device during a request, null outside one.
    wrapper_device *device() const { return m_device; }

    virtual std::string getChParam(int channel);
    virtual std::string getChParamEx(int type);
    virtual std::string getParamByData(const std::string &data);
    virtual std::string getParam(bool defaults);
    virtual std::string getTempParam();
    virtual std::string getParamEx();
    // A page that does not set anything says so: the base reports a failure, never a set that did not happen.
    virtual int setParam(const std::string &param);
    virtual int setChParam(int channel, const std::string &param);
    virtual int setParamEx(const std::string &param);
    virtual int setParamEx2(const std::string &param);

private:
    wrapper_device *m_device = nullptr;
};
