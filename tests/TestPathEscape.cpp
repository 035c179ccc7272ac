// Paths with their control characters made visible: every byte value alone,
// the C1 controls and the line and paragraph separators as UTF-8, and the
// valid characters whose bytes look like them, which must stay; and text
// made valid UTF-8, each byte that is not UTF-8 replaced.

#include <QByteArrayView>
#include <QTest>
#include <cstdio>
#include <string>

#include "scan/PathEscape.h"
#include "scan/Utf8Text.h"

namespace {

QByteArray hexEscape(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return QByteArray(text);
}

// `byte` standing alone, between ASCII letters, as it is written.
QByteArray loneByteWritten(unsigned char byte) {
    if (byte == '\n')
        return "\\n";
    if (byte == '\r')
        return "\\r";
    if (byte == '\t')
        return "\\t";
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F))
        return hexEscape(byte);
    return QByteArray(1, static_cast<char>(byte));
}

}  // namespace

class TestPathEscape : public QObject {
    Q_OBJECT
private slots:
    void escapes_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("written");
        // Every byte value alone: C0, DEL and 0x80 to 0x9F (no part of any
        // character here) escaped; 0xA0 to 0xFF, not UTF-8 alone either, kept.
        for (int byte = 0; byte < 256; ++byte) {
            const auto value = static_cast<unsigned char>(byte);
            QTest::addRow("byte %02X alone", byte) << "a" + QByteArray(1, static_cast<char>(value)) + "z"
                                                   << "a" + loneByteWritten(value) + "z";
        }
        // Every continuation byte inside valid characters: kept, but for the
        // C1 controls (C2 80 to C2 9F), which are escaped whole.
        for (int byte = 0x80; byte < 0xC0; ++byte) {
            const auto value = static_cast<char>(byte);
            const QByteArray twoBytes = QByteArray("\xC3") + value;         // U+00C0 to U+00FF
            const QByteArray second = QByteArray("\xE3") + value + '\x82';  // U+3002 to U+3FC2
            const QByteArray last = QByteArray("\xF0\x9F\x93") + value;     // U+1F4C0 to U+1F4FF
            QTest::addRow("%02X in C3 xx", byte) << twoBytes << twoBytes;
            QTest::addRow("%02X in E3 xx 82", byte) << second << second;
            QTest::addRow("%02X in F0 9F 93 xx", byte) << last << last;
            const QByteArray afterC2 = QByteArray("/\xC2") + value + "/";
            QTest::addRow("U+00%02X", byte)
                << afterC2 << (byte <= 0x9F ? "/\\xC2" + hexEscape(static_cast<unsigned char>(byte)) + "/" : afterC2);
        }
        QTest::newRow("NEL") << QByteArray("a\xC2\x85z") << QByteArray("a\\xC2\\x85z");
        QTest::newRow("CSI as a character") << QByteArray("/x\xC2\x9B[2J") << QByteArray("/x\\xC2\\x9B[2J");
        QTest::newRow("CSI as a raw byte") << QByteArray("/x\x9B[2J") << QByteArray("/x\\x9B[2J");
        QTest::newRow("U+2028") << QByteArray("a\xE2\x80\xA8z") << QByteArray("a\\xE2\\x80\\xA8z");
        QTest::newRow("U+2029") << QByteArray("a\xE2\x80\xA9z") << QByteArray("a\\xE2\\x80\\xA9z");
        QTest::newRow("U+2027 and U+202A kept")
            << QByteArray("\xE2\x80\xA7\xE2\x80\xAA") << QByteArray("\xE2\x80\xA7\xE2\x80\xAA");
        QTest::newRow("U+2015 kept") << QByteArray("\xE2\x80\x95") << QByteArray("\xE2\x80\x95");
        QTest::newRow("U+00A0 kept") << QByteArray("a\xC2\xA0z") << QByteArray("a\xC2\xA0z");
        QTest::newRow("あぁ kept") << QByteArray("/\xE3\x81\x82\xE3\x81\x81")
                                   << QByteArray("/\xE3\x81\x82\xE3\x81\x81");
        QTest::newRow("Ā kept") << QByteArray("\xC4\x80") << QByteArray("\xC4\x80");
        QTest::newRow("U+10FFFF kept") << QByteArray("\xF4\x8F\xBF\xBF") << QByteArray("\xF4\x8F\xBF\xBF");
        QTest::newRow("escapes beside characters")
            << QByteArray("/写\n真\x1B\xE3\x81\x82\x9B") << QByteArray("/写\\n真\\x1B\xE3\x81\x82\\x9B");
        // Bytes that start no valid character: the lead is kept, a stray
        // 0x80 to 0x9F after it escaped.
        QTest::newRow("lead then ASCII") << QByteArray("\xE3\x81z") << QByteArray("\xE3\\x81z");
        QTest::newRow("cut at the end") << QByteArray("a\xE2\x80") << QByteArray("a\xE2\\x80");
        QTest::newRow("U+2028 cut short") << QByteArray(
                                                 "\xE2\x80\xA8"
                                                 "\xE2\x80")
                                          << QByteArray("\\xE2\\x80\\xA8\xE2\\x80");
        QTest::newRow("overlong C0 80") << QByteArray("\xC0\x80") << QByteArray("\xC0\\x80");
        QTest::newRow("overlong C1 9B") << QByteArray("\xC1\x9B") << QByteArray("\xC1\\x9B");
        QTest::newRow("overlong E0 80 80") << QByteArray("\xE0\x80\x80") << QByteArray("\xE0\\x80\\x80");
        QTest::newRow("surrogate ED A0 80") << QByteArray("\xED\xA0\x80") << QByteArray("\xED\xA0\\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("\xF4\\x90\\x80\\x80");
        QTest::newRow("F5 lead") << QByteArray("\xF5\x80") << QByteArray("\xF5\\x80");
        QTest::newRow("lead then a C1 character") << QByteArray("\xE3\xC2\x85") << QByteArray("\xE3\\xC2\\x85");
        QTest::newRow("a run of strays") << QByteArray("\x9B\x9B\x9B\x9B\x9B")
                                         << QByteArray("\\x9B\\x9B\\x9B\\x9B\\x9B");
        QTest::newRow("Shift-JIS") << QByteArray("sjis\x83\x5c") << QByteArray("sjis\\x83\x5c");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void escapes() {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, written);
        const std::string_view path(raw.constData(), static_cast<std::size_t>(raw.size()));
        const std::string escaped = escapedPath(path);
        QCOMPARE(QByteArray(escaped.data(), static_cast<qsizetype>(escaped.size())), written);
        QCOMPARE(hasControlBytes(path), written != raw);
        std::string appended = "kept";
        appendEscaped(appended, path);
        QVERIFY(appended == "kept" + escaped);
        if (QByteArrayView(raw).isValidUtf8())
            QVERIFY(QByteArrayView(written).isValidUtf8());
    }

    // Text made valid UTF-8 for the clipboard: U+FFFD for each byte that is
    // no part of a valid character, every valid character as it is.
    void validUtf8_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("valid");
        const QByteArray r = "\xEF\xBF\xBD";
        QTest::newRow("ASCII") << QByteArray("plain text\r\n") << QByteArray("plain text\r\n");
        QTest::newRow("Japanese and an emoji")
            << QByteArray("日本語 \xF0\x9F\x98\x80") << QByteArray("日本語 \xF0\x9F\x98\x80");
        QTest::newRow("not UTF-8, each byte") << QByteArray("bad\xff\xfe name") << "bad" + r + r + " name";
        QTest::newRow("cut short, each byte") << QByteArray("cut\xE3\x81 日") << "cut" + r + r + " 日";
        QTest::newRow("cut at the end") << QByteArray("end\xF0\x9F\x98") << "end" + r + r + r;
        QTest::newRow("a lone continuation") << QByteArray("\x80x") << r + "x";
        QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF") << r + r + r + r + r;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << r + r + r;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5") << r + r + r + r + r;
        QTest::newRow("U+FFFD itself") << r << r;
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void validUtf8() {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, valid);
        QByteArray made;
        forEachValidUtf8Piece(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())),
                              [&](std::string_view piece) {
                                  QVERIFY(!piece.empty());
                                  made.append(piece.data(), static_cast<qsizetype>(piece.size()));
                              });
        QCOMPARE(made, valid);
        QVERIFY(QByteArrayView(made).isValidUtf8());
    }
};

QTEST_GUILESS_MAIN(TestPathEscape)
#include "TestPathEscape.moc"
