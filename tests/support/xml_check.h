// A check that a document is well-formed XML as far as its elements go: every element closed in
// order, exactly one root. For the SVG files the tools write.
#pragma once

#include <string>
#include <vector>

inline bool wellFormedXml(const std::string& xml, std::string& why) {
    std::vector<std::string> open;
    size_t at = 0;
    int roots = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos) return why = "unclosed tag", false;
        const std::string tag = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty()) return why = "empty tag", false;
        if (tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') {
            const std::string name = tag.substr(1);
            if (open.empty() || open.back() != name) return why = "</" + name + "> closes nothing open", false;
            open.pop_back();
            continue;
        }
        const std::string name = tag.substr(0, tag.find_first_of(" \t\n/"));
        if (open.empty()) ++roots;
        if (tag.back() != '/') open.push_back(name);
    }
    if (!open.empty()) return why = "<" + open.back() + "> never closed", false;
    if (roots != 1) return why = std::to_string(roots) + " root elements", false;
    return true;
}
