// One screen's picture: the chosen effect's text drawn over the whole item
// at the screen's own pixels, its clock advanced at most frameCap times a
// second, as the programs advance theirs. Shared by the Plasma 5 and Plasma 6
// wallpapers; each gives it its shaders in the form its Qt takes.
//
// The texts' alpha is their dither level (0.9 or 1.2), not a coverage, and
// the desktop's window has an alpha channel that the compositor reads: so
// the picture is blended, as Qt blends (premultiplied), over an opaque black
// ground. The framebuffer clamps the colour to 0..1 before blending, so the
// colour shown is the text's own and the alpha the ground's 1.
import QtQuick 2.15
import QtQuick.Window 2.15
import "effects.js" as Effects

Rectangle {
    id: ground
    color: "black"

    property alias effectName: picture.effectName
    property alias frameCap: picture.frameCap
    property alias animating: picture.animating
    readonly property alias effect: picture.effect
    property alias vertexShader: picture.vertexShader
    property alias fragmentShader: picture.fragmentShader

    ShaderEffect {
        id: picture
        anchors.fill: parent

        // The program's name; an unknown name draws the first effect.
        property string effectName: "ripple"
        property int frameCap: 30
        // False stops the clock and the frames.
        property bool animating: true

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
            }
        }
    }
}
