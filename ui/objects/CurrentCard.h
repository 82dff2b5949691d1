#pragma once
// The card type of a choose-objects button and of its selection popup: it
// says which popup the button opens and which options the object selection
// card shows. Stored as an int; 0 means "derive it from the operation".

enum CurrentCard : int {
    CardUnset = 0,
    CardObjects = 1,
    Card3DFine = 2,
    Card3DThread = 3,
    Card3DDrill = 4,
    Card3DContour = 5,
    Card3DChamfer = 6,
    Card3DPocketRoughing = 7,
    Card3DPocketFinishing = 8,
    Card3DPocketCustom = 9,
    Card3DContourScheme = 10,
    Card3DChamferScheme = 11,
    Card2DPocket = 12,
    Card2DThread = 13,
    Card2DDrill = 14,
};

// How a choose-objects button picks STEP faces: none, a similarity choice
// (pocket finishing) or a hole choice (3D drill and thread). A button with
// 1 or 2 starts face picking itself and opens no popup.
enum StepFaceAutoSelectMode : int {
    AutoSelectNone = 0,
    AutoSelectSimilar = 1,
    AutoSelectHoles = 2,
};
