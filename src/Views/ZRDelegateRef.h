#pragma once
// A delegate pointer that clears itself when the delegate is a QObject that goes away, so a view
// never calls into a destroyed screen.

#include <QObject>
#include <QPointer>

template<class Interface>
class ZRDelegateRef
{
public:
    void set(Interface *delegate)
    {
        m_delegate = delegate;
        m_guard = dynamic_cast<QObject *>(delegate);
        m_guarded = !m_guard.isNull();
    }
    Interface *get() const
    {
        if (m_guarded && m_guard.isNull())
            return nullptr;
        return m_delegate;
    }

private:
    Interface *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
