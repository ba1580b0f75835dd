// The application a game node calls back into. The binder or the loader
// sets it; not owned.
#pragma once

namespace kel {

class kelApplication;

class kelApplicationLink {
public:
    void setApplication(kelApplication* application) { application_ = application; }
    kelApplication* getApplication() const { return application_; }

protected:
    kelApplicationLink() = default;
    ~kelApplicationLink() = default;

private:
    kelApplication* application_ = nullptr;
};

}  // namespace kel
