/*
 * Checks which fingers a FingerFilter lets through and that reflection knows the filter. A default
 * filter passes the fingers it is given; the table then sets one condition at a time and pairs it
 * with fingers that do and do not meet it.
 */
#include "platform/input/Finger.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"

using namespace platform;

TEST(FingerTest, ADefaultFilterPassesEveryFinger) {
    FingerFilter filter;
    Finger overGui;
    overGui.startedOverGui = true;
    Finger mouse;
    mouse.mouseButtons = 4;
    EXPECT_TRUE(filter.Passes(Finger{}));
    EXPECT_TRUE(filter.Passes(overGui));
    EXPECT_TRUE(filter.Passes(mouse));
    EXPECT_EQ(filter.requiredFingerCount, 0);
}

TEST(FingerTest, FilterConditionsTable) {
    SceneObject selectable("selectable");
    SceneObject other("other");
    Finger plain;
    Finger gui;
    gui.startedOverGui = true;
    Finger leftAndRight;
    leftAndRight.mouseButtons = 1 | 2;
    Finger left;
    left.mouseButtons = 1;
    Finger selecting;
    selecting.selectedObject.Reset(&selectable);
    Finger selectingOther;
    selectingOther.selectedObject.Reset(&other);

    FingerFilter noGui;
    noGui.ignoreStartedOverGui = true;
    FingerFilter needsBoth;
    // Both bits make mask 3: a finger holding just 1 fails, and so does one with no button at all.
    needsBoth.requiredMouseButtons = 1 | 2;
    FingerFilter needsSelection;
    // Matched against the finger's selected object, so a finger that selects something else fails
    // just like one with no selection.
    needsSelection.requiredSelectable = &selectable;

    struct Case {
        const FingerFilter* filter;
        const Finger* finger;
        bool passes;
    };
    const Case cases[] = {
        {&noGui, &plain, true},
        {&noGui, &gui, false},
        {&needsBoth, &leftAndRight, true},
        {&needsBoth, &left, false},
        {&needsBoth, &plain, false},
        {&needsSelection, &selecting, true},
        {&needsSelection, &selectingOther, false},
        {&needsSelection, &plain, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].filter->Passes(*cases[i].finger), cases[i].passes) << i;
}

TEST(FingerTest, TheFilterIsAnAuthoredStruct) {
    const auto* type = reflect::TypeRegistry::Instance().Find("FingerFilter");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isStruct);
    // Fields are looked up by string, so dropping or renaming one in the type's registration fails
    // here.
    for (const char* f : {"ignoreStartedOverGui", "requiredFingerCount", "requiredMouseButtons", "requiredSelectable"})
        EXPECT_NE(type->FindField(f), nullptr) << f;
}
