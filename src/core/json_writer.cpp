/*
 * Turns a Json value into UTF-8 text by walking it recursively. toUtf8() makes one writer for the
 * whole value, write() picks the form of each value, and a container hands its elements back to
 * write() one level deeper. The text gathers in a single UTF-16 string that is converted once at
 * the end, so a throw on the way leaves no partial result.
 */
#include "core/json.h"

#include <cmath>

namespace dizur {
namespace {

class JsonWriter {
public:
    explicit JsonWriter(int indent) : m_indent(indent) {}

    QByteArray utf8() const { return m_out.toUtf8(); }

    // JSON has no NaN or infinity, so such a real throws instead of becoming text that a strict
    // reader refuses.
    void write(const Json& value, int depth)
    {
        if (value.isString())
            writeString(value.asString());
        else if (value.isArray() || value.isObject())
            writeContainer(value, depth);
        else if (value.isReal() && !std::isfinite(value.asNumber()))
            throw Error::format(u"Talet kan inte skrivas som JSON: "_s + value.text());
        else
            m_out += value.text(u"null"_s);
    }

private:
    void writeContainer(const Json& value, int depth)
    {
        m_out += value.isArray() ? u'[' : u'{';
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (i > 0)
                m_out += u',';
            newLine(depth + 1);
            if (value.isObject()) {
                writeString(value.members()[i].key);
                m_out += m_indent ? QStringView(u": ") : QStringView(u":");
            }
            write(value.isArray() ? value.at(i) : value.members()[i].value, depth + 1);
        }
        // An empty container stays on one line, as [] or {}.
        if (value.size() > 0)
            newLine(depth);
        m_out += value.isArray() ? u']' : u'}';
    }

    void newLine(int depth)
    {
        if (m_indent == 0)
            return;
        m_out += u'\n';
        m_out.resize(m_out.size() + depth * m_indent, u' ');
    }

    void writeString(QStringView text)
    {
        m_out += u'"';
        qsizetype plainFrom = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar unit = text[i];
            // A whole surrogate pair is plain text and is stepped over as one. A lone half falls
            // to the next branch and is escaped, since UTF-8 cannot carry it.
            if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
            } else if (unit < u' ' || unit == u'"' || unit == u'\\' || unit.isSurrogate()) {
                m_out += text.sliced(plainFrom, i - plainFrom);
                writeEscape(unit);
                plainFrom = i + 1;
            }
        }
        m_out += text.sliced(plainFrom);
        m_out += u'"';
    }

    void writeEscape(QChar unit)
    {
        m_out += u'\\';
        if (const qsizetype named = QStringView(u"\"\\\b\f\n\r\t").indexOf(unit); named >= 0)
            m_out += QStringView(u"\"\\bfnrt")[named];
        else
            m_out += u'u' + QString::number(unit.unicode(), 16).rightJustified(4, u'0');
    }

    QString m_out;
    int m_indent;
};

} // namespace

QByteArray Json::toUtf8(int indent) const
{
    JsonWriter writer(indent);
    writer.write(*this, 0);
    return writer.utf8();
}

} // namespace dizur
