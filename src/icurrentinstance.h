#ifndef ICURRENTINSTANCE_H
#define ICURRENTINSTANCE_H

// Base of an interface that a lower layer owns and one object of a higher
// layer implements: the object registers itself while it lives, and the
// lower layer reaches it through current() (null when there is none).
template <class Interface>
class ICurrentInstance
{
public:
    static Interface *current() { return static_cast<Interface *>(s_current); }

protected:
    ICurrentInstance() { s_current = this; }
    ~ICurrentInstance()
    {
        if (s_current == this)
            s_current = nullptr;
    }
    ICurrentInstance(const ICurrentInstance &) = delete;
    ICurrentInstance &operator=(const ICurrentInstance &) = delete;

private:
    static inline ICurrentInstance *s_current = nullptr;
};

#endif // ICURRENTINSTANCE_H
