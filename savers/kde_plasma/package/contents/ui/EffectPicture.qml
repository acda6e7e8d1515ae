// One screen's picture: the chosen effect's text drawn over the whole item
// at the screen's own pixels, its clock advanced at most frameCap times a
// second, as the programs advance theirs. Shared by the Plasma 5 and Plasma 6
// wallpapers; each gives it its shaders in the form its Qt takes.
import QtQuick 2.15
import QtQuick.Window 2.15
import "effects.js" as Effects

ShaderEffect {
    id: picture

    // The program's name; an unknown name draws the first effect.
    property string effectName: "ripple"
    property int frameCap: 30
    // False stops the clock and the frames.
    property bool animating: true
    // Frames asked for since the picture was made, for the tests and the
    // benchmark to count.
    property int framesDrawn: 0

    readonly property var effect: {
        for (var i = 0; i < Effects.effects.length; ++i)
            if (Effects.effects[i].name === effectName)
                return Effects.effects[i];
        return Effects.effects[0];
    }

    // The texts' uniforms: the effect time, and the picture's size in
    // pixels, twice: as the texts read it and as the pixel placement does.
    property real a: 0
    property real b: Math.round(width * Screen.devicePixelRatio)
    property real c: Math.round(height * Screen.devicePixelRatio)
    property real plasma_width: b
    property real plasma_height: c

    // The colour's alpha is the text's dither level, not a coverage: the
    // picture replaces what lies under it.
    blending: false

    // The programs' clock: each frame adds the milliseconds since the last
    // one times the speed factor, summed in double precision and kept in
    // single, which is what the text receives. It starts at 0 with the
    // picture, and a change of effect starts it again.
    property double lastTick: 0
    onEffectChanged: {
        a = 0;
        lastTick = Date.now();
    }
    onAnimatingChanged: lastTick = Date.now()
    Component.onCompleted: lastTick = Date.now()

    Timer {
        interval: Math.max(1, Math.round(1000 / Math.max(1, picture.frameCap)))
        repeat: true
        running: picture.animating && picture.visible
        onTriggered: {
            var now = Date.now();
            picture.a = Math.fround(picture.a + (now - picture.lastTick) / 1000 * picture.effect.speed);
            picture.lastTick = now;
            picture.framesDrawn += 1;
        }
    }
}
