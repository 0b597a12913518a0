// Anchor translation unit of the JUCE static library; the module sources come from JUCE itself.
