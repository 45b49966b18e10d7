// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/SkinFileParser.h"

#include "engine/OperationError.h"

#include <QFile>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdlib>

namespace {

// Limits that keep a hostile or mistyped file from asking for absurd
// allocations: a window's background is cached as a bitmap of its size.
constexpr int kMaxWindowSide = 4096;
// Bounds every number in bounds, sizes and tab indexes; with both a position and a width at most
// 32767, their sum (at most 65534) stays far inside an int.
constexpr int kMaxCoordinate = 32767;
// Checked by Load before the file is read; Parse takes the bytes it is given without this check.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// Far above any name, text, colour or list of numbers a skin needs.
constexpr qsizetype kMaxAttributeLength = 4096;

// Accepted on every object element; ReadObject appends the attributes of each kind to this list.
const QStringList kCommonObjectAttributes{"name", "bounds", "visible", "drag", "tooltip", "accessible-name"};
// Accepted on text and button elements only, and read by ReadTextStyle.
const QStringList kTextAttributes{"text", "font", "size", "weight", "italic", "spacing", "color", "align"};

// A text for people and screen readers: control characters (tabs, line
// breaks, DEL and the C1 controls XML lets through) become spaces, and runs
// of white space one.
QString Readable(QString text)
{
    // QChar::Other_Control covers the C0 controls, DEL and the C1 range, so each becomes a space
    // before simplified() trims the ends and collapses runs: "Play\tnow\n" becomes "Play now".
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text.simplified();
}

// An image id an attribute names, kept until the whole file is read, because <image> and <window>
// may come in any order inside <skin>; "what" and "line" only feed the error message.
struct PendingReference {
    QString id;
    QString what;
    qint64 line;
};

class Reader {
public:
    // m_document is already created by its member initialiser when this body runs, so the origin
    // can be stored on it at once.
    Reader(const QByteArray& data, const QString& origin) : m_xml(data), m_origin(origin)
    {
        m_document->origin = origin;
    }

    // Reads the whole file, then checks what needs all of it: that every referenced image exists
    // and every required window is defined. Any failure throws OperationError, and the half-built
    // document is dropped with the reader.
    std::shared_ptr<const SkinDocument> Run(const QStringList& requiredWindows)
    {
        // The reader starts before the first token, so this call reaches the root start element; a
        // file without any element fails here.
        if (!NextElement())
            FailXml(QStringLiteral("the file holds no skin (expected a <skin> element)"));
        if (m_xml.name() != u"skin")
            Fail(QStringLiteral("the top element is <%1>, expected <skin>").arg(m_xml.name()));
        ReadSkin();
        // ReadSkin stops on </skin>; what follows is read to the end so that a second top-level
        // element, or broken XML after the root, is refused rather than ignored.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                Fail(QStringLiteral("<%1> after the end of <skin>").arg(m_xml.name()));
        }
        if (m_xml.hasError())
            FailXml(m_xml.errorString());
        // Reported at the line of the start tag that named the image, stored when the reference
        // was read.
        for (const PendingReference& reference : m_references) {
            if (m_document->images.find(reference.id) == m_document->images.end())
                FailAtLine(reference.line,
                           QStringLiteral("%1 refers to the image \"%2\", which the file does not define")
                               .arg(reference.what, reference.id));
        }
        // Missing required windows carry no line, as the absence belongs to no place in the file.
        for (const QString& required : requiredWindows) {
            if (!m_document->Window(required))
                throw OperationError(
                    QStringLiteral("The skin file \"%1\" is damaged: it has no window definition \"%2\".")
                        .arg(m_origin, required));
        }
        return m_document;
    }

private:
    // Every failure message starts with the file's origin and "is damaged", so the caller can show
    // it unchanged.
    [[noreturn]] void FailAt(qint64 line, qint64 column, const QString& what) const
    {
        throw OperationError(QStringLiteral("The skin file \"%1\" is damaged: line %2, column %3: %4.")
                                 .arg(m_origin)
                                 .arg(line)
                                 .arg(column)
                                 .arg(what));
    }
    [[noreturn]] void FailAtLine(qint64 line, const QString& what) const
    {
        throw OperationError(
            QStringLiteral("The skin file \"%1\" is damaged: line %2: %3.").arg(m_origin).arg(line).arg(what));
    }
    [[noreturn]] void Fail(const QString& what) const { FailAt(m_xml.lineNumber(), m_xml.columnNumber(), what); }
    // Prefers the XML reader's own error, with its position, over the given text: when the stream
    // is broken, its message says why, and the caller's guess does not.
    [[noreturn]] void FailXml(const QString& what) const
    {
        if (m_xml.hasError())
            FailAt(m_xml.lineNumber(), m_xml.columnNumber(),
                   QStringLiteral("not well-formed XML: %1").arg(m_xml.errorString()));
        Fail(what);
    }

    // Moves to the next start element inside the current one; false at its end.
    bool NextElement()
    {
        // Precondition: every child start element returned earlier has been read through its own
        // end tag, or that end tag would be taken for the parent's and end the caller's loop
        // early. Comments and processing instructions are passed over; only non-white text is
        // refused, quoted trimmed and cut to 40 characters.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.hasError())
                FailXml(m_xml.errorString());
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isEndElement())
                return false;
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                Fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().trimmed().left(40)));
        }
        if (m_xml.hasError())
            FailXml(m_xml.errorString());
        return false;
    }

    // Strict on purpose: an attribute name not in the list fails, compared by qualified name, so a
    // prefixed name never matches. Required attributes only have to be present; an empty value
    // passes here and is checked by the caller where it matters.
    void CheckAttributes(const QStringList& allowed, const QStringList& required = {})
    {
        const auto attributes = m_xml.attributes();
        for (const auto& attribute : attributes) {
            if (!allowed.contains(attribute.qualifiedName().toString()))
                Fail(QStringLiteral("<%1> has an unknown attribute \"%2\"")
                         .arg(m_xml.name(), attribute.qualifiedName()));
            // Refused at once and without quoting it: every later read would
            // copy it, and a message holding it would freeze the box that
            // shows it.
            if (attribute.value().size() > kMaxAttributeLength)
                Fail(QStringLiteral("attribute \"%1\" is longer than %2 characters")
                         .arg(attribute.qualifiedName())
                         .arg(kMaxAttributeLength));
        }
        for (const QString& name : required) {
            if (!attributes.hasAttribute(name))
                Fail(QStringLiteral("<%1> lacks the attribute \"%2\"").arg(m_xml.name(), name));
        }
    }

    // An absent attribute gives the fallback; a present but empty one gives an empty string.
    QString Text(const QString& name, const QString& fallback = {}) const
    {
        const auto attributes = m_xml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }
    bool Has(const QString& name) const { return m_xml.attributes().hasAttribute(name); }

    // Parsing stops at the first part that is not an int (out-of-range numbers included); both the
    // parsed count and the part count must equal count. With count 4: "1, 2,3,4" passes, "1,2,3,x"
    // parses three and fails, "1,2,3,4,5" has five parts and fails. An absent attribute splits to
    // one empty part and fails too, so callers check Has first or require the attribute.
    QList<int> Integers(const QString& name, int count) const
    {
        const QStringList parts = Text(name).split(u',');
        QList<int> values;
        for (const QString& part : parts) {
            bool ok = false;
            const int value = part.trimmed().toInt(&ok);
            if (!ok)
                break;
            values.append(value);
        }
        if (values.size() != count || parts.size() != count)
            Fail(QStringLiteral("attribute \"%1\" must be %2 whole numbers separated by commas, not \"%3\"")
                     .arg(name)
                     .arg(count)
                     .arg(Text(name)));
        return values;
    }
    // Present means exactly one number; "3,4" fails through Integers.
    int Integer(const QString& name, int fallback) const
    {
        if (!Has(name))
            return fallback;
        return Integers(name, 1).front();
    }
    // Read as x, y, width, height; zero width or height is allowed and makes an empty rectangle.
    QRect Bounds(const QString& name) const
    {
        const QList<int> v = Integers(name, 4);
        if (v[2] < 0 || v[3] < 0)
            Fail(QStringLiteral("attribute \"%1\" has a negative width or height").arg(name));
        for (const int value : v) {
            if (value < -kMaxCoordinate || value > kMaxCoordinate)
                Fail(QStringLiteral("attribute \"%1\" has a number outside -%2..%2").arg(name).arg(kMaxCoordinate));
        }
        return QRect(v[0], v[1], v[2], v[3]);
    }
    // Both sides must be at least 1, unlike Bounds, so an icon or knob always has an area.
    QSize Size(const QString& name, QSize fallback) const
    {
        if (!Has(name))
            return fallback;
        const QList<int> v = Integers(name, 2);
        if (v[0] <= 0 || v[1] <= 0 || v[0] > kMaxCoordinate || v[1] > kMaxCoordinate)
            Fail(QStringLiteral("attribute \"%1\" must be a width and height of 1..%2").arg(name).arg(kMaxCoordinate));
        return QSize(v[0], v[1]);
    }
    // Only the exact lowercase words count; "True" or "1" fail.
    bool Flag(const QString& name, bool fallback) const
    {
        if (!Has(name))
            return fallback;
        const QString value = Text(name);
        if (value == u"true")
            return true;
        if (value == u"false")
            return false;
        Fail(QStringLiteral("attribute \"%1\" must be \"true\" or \"false\", not \"%2\"").arg(name, value));
    }
    // Takes what QColor::fromString accepts, such as colour names and "#rrggbb".
    QColor Color(const QString& name, QColor fallback) const
    {
        if (!Has(name))
            return fallback;
        const QColor color = QColor::fromString(Text(name));
        if (!color.isValid())
            Fail(QStringLiteral("attribute \"%1\" is not a colour: \"%2\"").arg(name, Text(name)));
        return color;
    }
    // Returns the id unresolved and queues it for Run's check; the line stored is that of the
    // element's start tag, where the reader stands while attributes are read.
    QString ImageReference(const QString& attribute, const QString& objectName)
    {
        const QString id = Text(attribute);
        if (!id.isEmpty())
            m_references.push_back(
                {id, QStringLiteral("\"%1\" of \"%2\"").arg(attribute, objectName), m_xml.lineNumber()});
        return id;
    }

    void ReadSkin()
    {
        // The name may be absent and then stays empty; only version "1" is read, and a missing
        // version counts as it.
        CheckAttributes({"name", "version"});
        if (Has("version") && Text("version") != u"1")
            Fail(QStringLiteral("version \"%1\" is not supported (this program reads version 1)").arg(Text("version")));
        m_document->name = Text("name");
        while (NextElement()) {
            if (m_xml.name() == u"image")
                ReadImage();
            else if (m_xml.name() == u"window")
                ReadWindow();
            else
                Fail(QStringLiteral("unknown element <%1> in <skin> (expected <image> or <window>)").arg(m_xml.name()));
        }
    }

    // Its line is taken before the children are read, so failures found after the <svg> still
    // point at the <image> tag.
    void ReadImage()
    {
        CheckAttributes({"id"}, {"id"});
        const QString id = Text("id");
        const qint64 line = m_xml.lineNumber();
        if (id.isEmpty())
            Fail(QStringLiteral("<image> has an empty id"));
        if (m_document->images.count(id))
            Fail(QStringLiteral("the image \"%1\" is defined twice").arg(id));
        QByteArray svg;
        // An empty svg doubles as "none seen yet": CopySvg always writes at least the start tag,
        // so a second child, or any child that is not <svg>, fails.
        while (NextElement()) {
            if (m_xml.name() != u"svg" || !svg.isEmpty())
                Fail(QStringLiteral("<image> \"%1\" must hold exactly one <svg> element").arg(id));
            svg = CopySvg();
        }
        if (svg.isEmpty())
            FailAtLine(line, QStringLiteral("<image> \"%1\" holds no <svg> element").arg(id));
        // The copy is parsed as a document of its own; a renderer that cannot draw it fails here
        // rather than when a window paints.
        auto renderer = std::make_shared<QSvgRenderer>(svg);
        if (!renderer->isValid())
            FailAtLine(line, QStringLiteral("the image \"%1\" is not a valid SVG drawing").arg(id));
        // Drawings are stretched to whatever rectangle they are rendered into, as objects' bounds
        // need not match the drawing's proportions.
        renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
        m_document->images.emplace(id, std::move(renderer));
    }

    // Re-serialises the <svg> subtree the reader stands on, so it can be
    // handed to the SVG renderer as a document of its own.
    QByteArray CopySvg()
    {
        // Writes the current start tag, then each token until the matching end tag: for
        // <svg><g/></svg> depth goes 1, 2, 1, 0 and stops. The reader is left on </svg>, so the
        // caller's next NextElement goes on with the <image>'s own content.
        QByteArray out;
        QXmlStreamWriter writer(&out);
        int depth = 0;
        while (true) {
            writer.writeCurrentToken(m_xml);
            if (m_xml.isStartElement())
                ++depth;
            else if (m_xml.isEndElement() && --depth == 0)
                break;
            m_xml.readNext();
            if (m_xml.hasError() || m_xml.atEnd())
                FailXml(QStringLiteral("the <svg> element is not closed"));
        }
        return out;
    }

    void ReadWindow()
    {
        CheckAttributes({"name", "width", "height", "client", "background"}, {"name", "width", "height"});
        SkinWindowDef window;
        window.name = Text("name");
        if (window.name.isEmpty())
            Fail(QStringLiteral("<window> has an empty name"));
        if (m_document->windows.count(window.name))
            Fail(QStringLiteral("the window definition \"%1\" is given twice").arg(window.name));
        // Both attributes are required, so the fallback 0 is never used; the size must be 1..4096
        // on each side, as the background is cached as a bitmap this large.
        window.size = QSize(Integer("width", 0), Integer("height", 0));
        if (window.size.width() <= 0 || window.size.height() <= 0 || window.size.width() > kMaxWindowSide
            || window.size.height() > kMaxWindowSide)
            Fail(
                QStringLiteral("window \"%1\" needs a width and height of 1..%2").arg(window.name).arg(kMaxWindowSide));
        // Without a client attribute the Qt controls get the whole window.
        window.clientArea = Has("client") ? Bounds("client") : QRect(QPoint(0, 0), window.size);
        if (!QRect(QPoint(0, 0), window.size).contains(window.clientArea))
            Fail(QStringLiteral("the client area of window \"%1\" lies outside the window").arg(window.name));
        window.background = ImageReference("background", window.name);
        // Object names must be unique within one window; the same name may appear in other
        // windows.
        QSet<QString> names;
        while (NextElement()) {
            // A <palette> is not an object: it sets the window's palette and is neither named,
            // checked nor added to objects.
            if (m_xml.name() == u"palette") {
                ReadPalette(window);
                continue;
            }
            SkinObjectDef object = ReadObject();
            if (names.contains(object.name))
                FailAtLine(object.line,
                           QStringLiteral("window \"%1\" has two objects named \"%2\"").arg(window.name, object.name));
            names.insert(object.name);
            // Nothing outside the window shows; cut there, an object of the
            // largest bounds the format allows costs no more than the window.
            const QRect inside(QPoint(0, 0), window.size);
            // Empty bounds are kept as given and not recorded. Example: in a 200x100 window,
            // bounds (180,90,40,20) become (180,90,20,10), and "window/object" is added to
            // cutObjects; an object wholly outside becomes empty and is recorded too.
            if (!object.bounds.isEmpty() && !inside.contains(object.bounds)) {
                object.bounds = object.bounds.intersected(inside);
                m_document->cutObjects << window.name + QLatin1Char('/') + object.name;
            }
            window.objects.push_back(std::move(object));
        }
        // Added only after all its children are read, so a failure inside a window never leaves it
        // in the document.
        m_document->windows.emplace(window.name, std::move(window));
    }

    // Each attribute names a colour role; roles not given keep QPalette's defaults, and setColor
    // sets the given colour for every colour group.
    void ReadPalette(SkinWindowDef& window)
    {
        static const std::vector<std::pair<QString, QPalette::ColorRole>> kRoles{
            {"window", QPalette::Window},
            {"window-text", QPalette::WindowText},
            {"base", QPalette::Base},
            {"alternate-base", QPalette::AlternateBase},
            {"text", QPalette::Text},
            {"button", QPalette::Button},
            {"button-text", QPalette::ButtonText},
            {"highlight", QPalette::Highlight},
            {"highlighted-text", QPalette::HighlightedText},
            {"tooltip-base", QPalette::ToolTipBase},
            {"tooltip-text", QPalette::ToolTipText},
            {"placeholder-text", QPalette::PlaceholderText},
            {"light", QPalette::Light},
            {"mid", QPalette::Mid},
            {"dark", QPalette::Dark},
        };
        QStringList allowed;
        for (const auto& role : kRoles)
            allowed << role.first;
        CheckAttributes(allowed);
        // The attributes are checked first, so an unknown attribute on a second palette is
        // reported before the duplicate.
        if (window.palette)
            Fail(QStringLiteral("window \"%1\" has two <palette> elements").arg(window.name));
        QPalette palette;
        for (const auto& [attribute, role] : kRoles) {
            if (Has(attribute))
                palette.setColor(role, Color(attribute, {}));
        }
        // A colour given for a role holds in every state; disabled controls
        // must still look disabled, so their texts fade halfway into what
        // they are drawn on.
        const auto fade = [&palette](QPalette::ColorRole text, QPalette::ColorRole ground) {
            // Averages each channel of the active text and ground colours and drops alpha: white
            // text on a black base gives a disabled text of (127,127,127). It also runs for roles
            // the file did not give, from the default colours.
            const QColor a = palette.color(QPalette::Active, text);
            const QColor b = palette.color(QPalette::Active, ground);
            palette.setColor(QPalette::Disabled, text,
                             QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2));
        };
        fade(QPalette::Text, QPalette::Base);
        fade(QPalette::WindowText, QPalette::Window);
        fade(QPalette::ButtonText, QPalette::Button);
        window.palette = palette;
        // Consumes </palette>; a child element here fails.
        if (NextElement())
            Fail(QStringLiteral("<palette> holds no elements"));
    }

    // The element name picks the kind and extends the allowed attributes, so an attribute of
    // another kind (fit on a button, tab-index on a picture) is refused as unknown; later Has
    // checks can only be true for kinds that allow them.
    SkinObjectDef ReadObject()
    {
        SkinObjectDef object;
        const auto element = m_xml.name();
        QStringList allowed = kCommonObjectAttributes;
        if (element == u"region") {
            object.kind = SkinObjectKind::Region;
            allowed << "image";
        } else if (element == u"picture") {
            object.kind = SkinObjectKind::Picture;
            allowed << "image"
                    << "fit";
        } else if (element == u"text") {
            object.kind = SkinObjectKind::Text;
            allowed << "image" << kTextAttributes;
        } else if (element == u"button") {
            object.kind = SkinObjectKind::Button;
            allowed << "image"
                    << "hover"
                    << "pressed"
                    << "icon"
                    << "icon-size"
                    << "tab-index" << kTextAttributes;
        } else if (element == u"slider") {
            object.kind = SkinObjectKind::Slider;
            allowed << "min"
                    << "max"
                    << "position"
                    << "orientation"
                    << "track"
                    << "fill"
                    << "knob"
                    << "knob-hover"
                    << "knob-size"
                    << "tab-index";
        } else {
            Fail(QStringLiteral("unknown element <%1> in <window> (expected <palette>, <region>, <picture>, <text>, "
                                "<button> or <slider>)")
                     .arg(element));
        }
        CheckAttributes(allowed, {"name", "bounds"});
        // The start tag's line, kept for the duplicate-name message that ReadWindow raises after
        // the object is read.
        object.line = m_xml.lineNumber();
        object.name = Text("name");
        if (object.name.isEmpty())
            Fail(QStringLiteral("<%1> has an empty name").arg(element));
        object.bounds = Bounds("bounds");
        object.visible = Flag("visible", true);
        // A press on a region, picture or text moves the window unless the skin says otherwise;
        // buttons and sliders do not by default.
        object.drag = Flag("drag", object.kind != SkinObjectKind::Button && object.kind != SkinObjectKind::Slider);
        object.tooltip = Readable(Text("tooltip"));
        object.accessibleName = Readable(Text("accessible-name"));
        object.image = ImageReference("image", object.name);
        object.hoverImage = ImageReference("hover", object.name);
        object.pressedImage = ImageReference("pressed", object.name);
        object.icon = ImageReference("icon", object.name);
        // Defaults to half the bounds as read, before any cut by the window: 40x30 gives 20x15.
        object.iconSize = Size("icon-size", object.bounds.size() / 2);
        if (Has("fit")) {
            const QString fit = Text("fit");
            if (fit != u"stretch" && fit != u"clip")
                Fail(QStringLiteral("attribute \"fit\" must be \"stretch\" or \"clip\", not \"%1\"").arg(fit));
            object.clip = fit == u"clip";
        }
        if (object.kind == SkinObjectKind::Text || object.kind == SkinObjectKind::Button)
            ReadTextStyle(object);
        if (object.kind == SkinObjectKind::Slider)
            ReadSlider(object);
        // 0 means none given; an explicit value must be 1..32767, so tab-index="0" fails.
        object.tabIndex = Integer("tab-index", 0);
        if (Has("tab-index") && (object.tabIndex < 1 || object.tabIndex > kMaxCoordinate))
            Fail(QStringLiteral("attribute \"tab-index\" must be a whole number of 1..%1").arg(kMaxCoordinate));
        // Consumes the object's own end tag, as NextElement's callers require; a child element
        // fails.
        if (NextElement())
            Fail(QStringLiteral("<%1> holds no elements").arg(element));
        return object;
    }

    // The text is taken raw, without Readable, unlike tooltips and accessible names.
    void ReadTextStyle(SkinObjectDef& object)
    {
        object.text = Text("text");
        if (Has("font")) {
            // A comma-separated list, trimmed, empty parts skipped; when given it replaces the
            // default family entirely.
            object.font.families.clear();
            for (const QString& family : Text("font").split(u',', Qt::SkipEmptyParts))
                object.font.families << family.trimmed();
        }
        // Defaults to SkinFontDef's 12 pixels; the range check also catches a size written as 0 or
        // below.
        object.font.pixelSize = Integer("size", object.font.pixelSize);
        if (object.font.pixelSize <= 0 || object.font.pixelSize > 400)
            Fail(QStringLiteral("font size %1 is outside 1..400 pixels").arg(object.font.pixelSize));
        const QString weight = Text("weight", "normal");
        static const std::map<QString, int> kWeights{{"light", QFont::Light},   {"normal", QFont::Normal},
                                                     {"medium", QFont::Medium}, {"demibold", QFont::DemiBold},
                                                     {"bold", QFont::Bold},     {"black", QFont::Black}};
        // A number 100..900 is taken as the weight directly ("450" works); anything else must be
        // one of the names, so "50" fails.
        bool numeric = false;
        const int weightValue = weight.toInt(&numeric);
        if (numeric && weightValue >= 100 && weightValue <= 900)
            object.font.weight = weightValue;
        else if (kWeights.count(weight))
            object.font.weight = kWeights.at(weight);
        else
            Fail(QStringLiteral("weight \"%1\" is neither 100..900 nor light, normal, medium, demibold, bold or black")
                     .arg(weight));
        object.font.italic = Flag("italic", false);
        // Read as a whole number although the field holds a double.
        object.font.letterSpacing = Integer("spacing", 0);
        if (std::abs(object.font.letterSpacing) > 100)
            Fail(QStringLiteral("letter spacing %1 is outside -100..100 pixels").arg(object.font.letterSpacing));
        object.color = Color("color", object.color);
        if (Has("align")) {
            static const std::map<QString, Qt::Alignment> kAlign{
                {"left", Qt::AlignLeft},    {"right", Qt::AlignRight},   {"hcenter", Qt::AlignHCenter},
                {"top", Qt::AlignTop},      {"bottom", Qt::AlignBottom}, {"vcenter", Qt::AlignVCenter},
                {"center", Qt::AlignCenter}};
            // Words combine with OR. A missing horizontal part becomes left and a missing vertical
            // part vcenter: "top" gives top-left. Without the attribute the default stays
            // AlignCenter.
            Qt::Alignment align;
            for (const QString& word : Text("align").split(u' ', Qt::SkipEmptyParts)) {
                if (!kAlign.count(word))
                    Fail(QStringLiteral(
                             "alignment word \"%1\" is not one of left, right, hcenter, top, bottom, vcenter, center")
                             .arg(word));
                align |= kAlign.at(word);
            }
            if (!(align & Qt::AlignHorizontal_Mask))
                align |= Qt::AlignLeft;
            if (!(align & Qt::AlignVertical_Mask))
                align |= Qt::AlignVCenter;
            object.align = align;
        }
    }

    void ReadSlider(SkinObjectDef& object)
    {
        object.minimum = Integer("min", 0);
        object.maximum = Integer("max", 100);
        // The range must hold at least two values; min equal to max fails.
        if (object.minimum >= object.maximum)
            Fail(QStringLiteral("slider \"%1\" needs min below max").arg(object.name));
        // The position defaults to min, not to 0, so a range such as 10..20 needs no position
        // attribute.
        object.position = Integer("position", object.minimum);
        if (object.position < object.minimum || object.position > object.maximum)
            Fail(QStringLiteral("slider \"%1\" has its position %2 outside %3..%4")
                     .arg(object.name)
                     .arg(object.position)
                     .arg(object.minimum)
                     .arg(object.maximum));
        const QString orientation = Text("orientation", "horizontal");
        if (orientation != u"horizontal" && orientation != u"vertical")
            Fail(QStringLiteral("orientation must be \"horizontal\" or \"vertical\", not \"%1\"").arg(orientation));
        object.orientation = orientation == u"vertical" ? Qt::Vertical : Qt::Horizontal;
        object.track = ImageReference("track", object.name);
        object.fill = ImageReference("fill", object.name);
        object.knob = ImageReference("knob", object.name);
        object.knobHover = ImageReference("knob-hover", object.name);
        object.knobSize = Size("knob-size", object.knobSize);
        // The distance the knob can move along the slider, from the bounds as read. Example: a
        // horizontal slider 100 wide with the default 12-wide knob has a travel of 88; a knob as
        // wide as the slider gives 0 and fails.
        const int travel = object.orientation == Qt::Horizontal ? object.bounds.width() - object.knobSize.width()
                                                                : object.bounds.height() - object.knobSize.height();
        if (travel <= 0)
            Fail(QStringLiteral("slider \"%1\" is not longer than its knob").arg(object.name));
    }

    QXmlStreamReader m_xml;
    QString m_origin;
    // Filled while reading and handed out by Run as a pointer to const, so nothing changes it
    // after parsing.
    std::shared_ptr<SkinDocument> m_document = std::make_shared<SkinDocument>();
    // Filled by ImageReference in file order; checked only in Run, after every <image> has been
    // read.
    std::vector<PendingReference> m_references;
};

} // namespace

std::shared_ptr<const SkinDocument> SkinFileParser::Parse(const QByteArray& data, const QString& origin,
                                                          const QStringList& requiredWindows)
{
    // Whitespace-only input gets a plain message here, instead of the XML reader's error for an
    // empty document.
    if (data.trimmed().isEmpty())
        throw OperationError(QStringLiteral("The skin file \"%1\" is damaged: it is empty.").arg(origin));
    // The reader is a temporary; the document it built outlives it through the returned
    // shared_ptr.
    return Reader(data, origin).Run(requiredWindows);
}

std::shared_ptr<const SkinDocument> SkinFileParser::Load(const QString& path, const QStringList& requiredWindows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(
            QStringLiteral("The skin file \"%1\" cannot be opened: %2.").arg(path, file.errorString()));
    // Checked before readAll so that an oversized file is never read into memory; the message
    // gives the limit in whole megabytes, 16.
    if (file.size() > kMaxFileBytes)
        throw OperationError(QStringLiteral("The skin file \"%1\" is damaged: it is larger than %2 MB.")
                                 .arg(path)
                                 .arg(kMaxFileBytes / (1024 * 1024)));
    return Parse(file.readAll(), path, requiredWindows);
}
