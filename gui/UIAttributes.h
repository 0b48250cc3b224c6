#pragma once

#include <map>
#include <string>

namespace VSTGUI {

// A description node's attributes as text. An attribute that is not there
// reads as null, never as empty text.
class UIAttributes
{
public:
    const std::string* getAttributeValue(const std::string& name) const
    {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
    bool hasAttribute(const std::string& name) const { return values.count(name) != 0; }
    void setAttribute(const std::string& name, const std::string& value) { values[name] = value; }
    void removeAttribute(const std::string& name) { values.erase(name); }
    const std::map<std::string, std::string>& all() const { return values; }

private:
    std::map<std::string, std::string> values;
};

} // namespace VSTGUI
