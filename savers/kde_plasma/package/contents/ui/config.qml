// The wallpaper's settings page: the effect and the frame cap. Plasma saves
// each cfg_ property into the entry of the same name in main.xml.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "effects.js" as Effects

GridLayout {
    id: page
    columns: 2

    property string cfg_Effect
    property int cfg_FrameCap

    Label { text: "Effect:" }
    ComboBox {
        id: effectChoice
        model: Effects.effects.map(function (effect) { return effect.name; })
        currentIndex: Math.max(0, model.indexOf(page.cfg_Effect))
        onActivated: page.cfg_Effect = model[currentIndex]
    }

    Label { text: "Frames a second at most:" }
    SpinBox {
        from: 1
        to: 240
        value: page.cfg_FrameCap
        onValueModified: page.cfg_FrameCap = value
    }
}
