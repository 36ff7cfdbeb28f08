#pragma once

// How screen readers meet a form's window (accessible.cpp): the entry points that the driver and
// its windows call.

class FormWidget;

// Offers the controls without a window of their own to screen readers as children of the
// form's window.
void InstallFormAccessibility();
// Tells screen readers that the parts the form paints became unavailable or available again.
void AnnounceAvailabilityChange(FormWidget* form);
