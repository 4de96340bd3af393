#pragma once
// The base of every drawable: the layers a component paints itself from (fills, stroke, text) and
// the composite drawable that holds them.
//
// Drawables form chains through their parent links. Every setting is optional: a drawable that
// does not set one takes it from the nearest drawable up the chain that does, else from the
// setting's fixed default. This is how a hover look states only what differs from the normal one
// and how a container gives its font to the texts inside it. Lengths are stored unscaled and
// multiplied by the scale of the view's drawing context when used.
//
// Areas live in the space where the bounds start at the origin: the effective area is a fraction
// of the nearest bounds (the unit rectangle by default), or an absolute rectangle while no bounds
// with a size exist.
//
// Threads: the message thread; a chain is read while painting and written by setters and the XML
// reading, never at once.

#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib {

class CorvaneContext;
struct SShared;

using XmlNode = rapidxml::xml_node<char>;

// Four side flags. As a corner selection a corner is rounded when either side meeting there is
// in the set ("t" rounds both top corners); as a border selection each flag draws its side.
struct DrawableSides
{
    enum : int
    {
        Top = 1,
        Bottom = 2,
        Left = 4,
        Right = 8,
        All = 15,
    };
    static bool TopLeft(int inSides) { return (inSides & (Top | Left)) != 0; }
    static bool TopRight(int inSides) { return (inSides & (Top | Right)) != 0; }
    static bool BottomLeft(int inSides) { return (inSides & (Bottom | Left)) != 0; }
    static bool BottomRight(int inSides) { return (inSides & (Bottom | Right)) != 0; }
};

enum class DrawableShapeType : int32_t
{
    Rectangle = 0,
    Ellipse = 1,
    Path = 2,
};

// An outline to fill or stroke: the area is the rectangle, the ellipse's box, or the path's
// reference rectangle.
struct DrawableShape
{
    DrawableShapeType type = DrawableShapeType::Rectangle;
    juce::Path path;
    juce::Rectangle<float> area;

    // Rectangles and ellipses compare their areas, paths their elements and winding rule.
    bool operator==(const DrawableShape& inOther) const;
    bool operator!=(const DrawableShape& inOther) const { return !(*this == inOther); }
    // The outline as a path (the ellipse as the toolkit's four quarter arcs).
    juce::Path ToPath() const;
    // Fills the outline with the current fill of the graphics context.
    void Fill(juce::Graphics& g) const;
};

// Every drawable is an attribute holder: its class's table (GetAttributesMap) reads and writes
// its settings by name; getters give inherited values, setters write the drawable's own.
class IDrawable : public DeclarativeUI::AttributesHolder
{
public:
    class RepaintHandler
    {
    public:
        virtual ~RepaintHandler() = default;
        // A setting of the drawable (or of one of its layers) changed.
        virtual void RequestRepaint(IDrawable* inDrawable) = 0;
    };

    IDrawable() = default;
    explicit IDrawable(std::string inName) : mName(std::move(inName)) {}
    IDrawable(const IDrawable&) = default;
    IDrawable& operator=(const IDrawable&) = default;
    ~IDrawable() override = default;

    virtual void Draw(juce::Graphics& g) = 0;
    // Reads the drawable's attributes, each name behind the prefix; what the node does not give
    // becomes unset (inherited again) unless the drawable says otherwise.
    virtual void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                             const std::string& inPrefix, bool inReadArea) = 0;
    // The prefixed "x", "y", "w", "h": missing ones are 0 for the position and reach the bounds'
    // right or bottom edge for the size.
    virtual void InitAreaFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                 const std::string& inPrefix);
    // Stores the bounds; an absolute area still pending is turned into fractions of them (a width
    // or height not above 0 taking the bounds' one).
    virtual void SetBounds(const juce::Rectangle<float>& inBounds);
    // Stored as fractions of the reference bounds when they have a size, else as is.
    virtual void SetArea(const juce::Rectangle<float>& inArea);
    virtual void SetParent(IDrawable* inParent) { mParent = inParent; }
    virtual IDrawable* GetParent() const { return mParent; }
    virtual void SetContext(CorvaneContext* inContext) { mContext = inContext; }
    virtual void SetRepaintHandler(RepaintHandler* inHandler) { mRepaintHandler = inHandler; }

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& inName) { mName = inName; }

    // The effective area: the absolute area, else the nearest relative area (the unit rectangle
    // by default) times the size of the reference bounds.
    juce::Rectangle<float> GetArea() const;
    // The nearest bounds up the chain, else the empty rectangle.
    juce::Rectangle<float> GetReferenceBounds() const;
    // The scale of the nearest drawing context up the chain, 1 without one.
    float GetScale() const;
    // Tells the nearest repaint handler up the chain that this drawable changed.
    void NotifyRepaint();

    const std::optional<juce::Rectangle<float>>& GetOwnBounds() const { return mBounds; }
    const std::optional<juce::Rectangle<float>>& GetOwnAbsoluteArea() const { return mAbsoluteArea; }
    const std::optional<juce::Rectangle<float>>& GetOwnRelativeArea() const { return mRelativeArea; }

protected:
    // The drawable of the chain (this one first) that sets the member, null when none does.
    // D's GetParent gives the next drawable of the same kind; the member may be of a base C.
    template <class D, class C, class T>
    static const D* FindHolder(const D* inFrom, std::optional<T> C::*inMember)
    {
        for (const D* drawable = inFrom; drawable != nullptr; drawable = drawable->GetParent())
            if ((drawable->*inMember).has_value())
                return drawable;
        return nullptr;
    }
    template <class D, class C, class T>
    static T Inherited(const D* inFrom, std::optional<T> C::*inMember, const T& inDefault)
    {
        const D* holder = FindHolder(inFrom, inMember);
        return holder != nullptr ? *(holder->*inMember) : inDefault;
    }
    // A length setting: the holder's value times the holder's scale.
    template <class D, class C>
    static std::optional<float> InheritedLength(const D* inFrom, std::optional<float> C::*inMember)
    {
        const D* holder = FindHolder(inFrom, inMember);
        if (holder == nullptr)
            return std::nullopt;
        return *(holder->*inMember) * holder->GetScale();
    }
    // The setter pattern: an equal value changes nothing; otherwise store and notify.
    template <class T>
    bool Assign(std::optional<T>& ioField, const T& inValue)
    {
        if (ioField.has_value() && *ioField == inValue)
            return false;
        ioField = inValue;
        NotifyRepaint();
        return true;
    }
    // Stores the bounds and re-applies a pending absolute area.
    void StoreBounds(const juce::Rectangle<float>& inBounds);
    void StoreArea(const juce::Rectangle<float>& inArea);

    IDrawable* mParent = nullptr;
    RepaintHandler* mRepaintHandler = nullptr;
    CorvaneContext* mContext = nullptr;
    std::string mName;
    std::optional<juce::Rectangle<float>> mBounds;
    std::optional<juce::Rectangle<float>> mRelativeArea;
    std::optional<juce::Rectangle<float>> mAbsoluteArea;
};

} // namespace Corvane::JuceCorvaneLib
