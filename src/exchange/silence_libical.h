#pragma once

// libical writes its own English warnings on the standard error while it
// reads (a value it does not understand, a rule it corrects); what it could
// not read reaches the user as the import's French summary instead. While
// one of these lives, the standard error goes nowhere.
class SilenceLibical {
public:
    SilenceLibical();
    ~SilenceLibical();
    SilenceLibical(const SilenceLibical&) = delete;
    SilenceLibical& operator=(const SilenceLibical&) = delete;
};
