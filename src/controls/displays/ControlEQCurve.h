#pragma once

#include "controls/ControlValue.h"
#include "controls/displays/LogAxis.h"
#include "dsp/bands/EQ.h"
#include "gui/graphics/Vertex.h"

#include <span>
#include <vector>

namespace velk {

/// One band in a ControlEQSection: its response as a translucent area, and a handle at its frequency and gain.
/// Dragging the handle sets those two; the wheel, Alt-drag and right-drag set the Q, and Ctrl-click resets all three.
///
/// The band may change on any thread. The curve only notes that, and asks for the response on the editor's.
class ControlEQCurve : public ControlValue {
public:
    /// The indices of the extra parameters, which are looked up with the curve's clone index.
    enum class Role { Frequency = 0, Gain = 1, Q = 2, Switch = 128 };

    explicit ControlEQCurve(Editor* editor, const Rect& bounds = {});
    /// The copy listens to the same band.
    ControlEQCurve(const ControlEQCurve& other);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void editorOpened() override;
    bool receive(const Message& message) override;
    [[nodiscard]] std::string getTooltip() const override;
    [[nodiscard]] std::vector<Parameter*> getEditedParameters() const override;
    /// Only the handle takes the mouse.
    [[nodiscard]] bool contains(Point point) const override;
    void draw(Canvas& canvas, const Rect& dirty) override;
    void drawOverlay(Canvas& canvas, const Rect& dirty) override;

    /// The band is not owned, and may be null.
    void setEQ(EQ<float>* band);
    [[nodiscard]] EQ<float>* getBand() const { return state_.band; }
    void setFrequencyRange(FrequencyRange axis);
    /// The share of half the height that one doubling takes.
    void setScale(float scale);
    /// `high` is the linear magnitude at the top edge.
    void setGainRange(Interval magnitudes);
    void setCurveColor(const Color& color) { state_.color = color; }

    /// Linear magnitudes, one for each column.
    [[nodiscard]] std::span<const float> getResponse() const { return response_; }
    /// Covers the middle row and wherever the curve leaves it.
    [[nodiscard]] Rect getCurveBounds() const;
    [[nodiscard]] float getFrequencyAt(Point point) const;
    /// In units of the band's gain range, on a display of those linear magnitudes.
    [[nodiscard]] float getGainAt(Point point, Interval magnitudes) const;
    [[nodiscard]] Point getHandlePosition(float gain) const;

protected:
    void update() override;
    /// Asks the band for its response, if that may have changed.
    virtual void updateCurve();
    void setParameterNameFor(Role role, std::string_view name);
    /// Null when there is none.
    [[nodiscard]] Parameter* getParameterFor(Role role) const;
    [[nodiscard]] Point getPressPoint() const { return press_.point; }

private:
    /// What a copy takes over.
    struct State {
        EQ<float>* band = nullptr;
        FrequencyRange axis{10.0f, 22000.0f};
        Interval magnitudes{-1.0f, 1.0f};
        float scale = 1.0f;
        Color color = Color::red;
        SharedPtr<Bitmap> handle;
    };
    /// A drag keeps to the scale that it began on, however the display's range follows it.
    struct Press {
        Point point;
        Interval magnitudes;
        float q = 0.0f;  ///< Normalised.
    };

    void rebuild();
    bool onMouse(const WindowMessage& mouse);
    void onPress(Point point);
    void onDrag(const WindowMessage& drag);
    void setHovered(bool hovered);
    [[nodiscard]] float getNormalized(Role role) const;
    void setNormalized(Role role, float value);
    [[nodiscard]] float getDistanceToHandle(Point point) const;
    [[nodiscard]] bool isEditableInChain() const { return hasFlags(ControlFlag::Editable, FlagScope::AllInChain); }

    State state_;
    Press press_;
    bool handleHovered_ = false;
    std::atomic<bool> responseStale_ = true;
    std::vector<float> response_;
    std::vector<Vertex> outline_;  ///< Closed along the middle row; empty while the response is flat.
};

}  // namespace velk
