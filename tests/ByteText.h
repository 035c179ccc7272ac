#pragma once
// Raw bytes between the standard library's strings and Qt's byte arrays, NULs
// and invalid UTF-8 kept: the suites compare paths and reports as bytes.

#include <QByteArray>
#include <string>

inline QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

inline std::string bytes(const QByteArray& array) {
    return std::string(array.constData(), static_cast<std::size_t>(array.size()));
}
