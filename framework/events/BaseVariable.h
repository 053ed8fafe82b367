#pragma once
#include <string>
#include <type_traits>

#include "framework/events/GameEventBase.h"
#include "platform/log/Logger.h"
#include "platform/reflect/ArgumentConversion.h"

namespace ZentroFramework::Events {

template <class T = void>
class BaseVariable;

/// A shared value that raises itself (parameterless) whenever it is set.
template <>
class BaseVariable<void> : public GameEventBase<> {
    RACER_OBJECT(BaseVariable<>, GameEventBase<>)

public:
    [[nodiscard]] virtual bool IsClamped() const { return false; }
    [[nodiscard]] virtual bool Clampable() const { return false; }
    [[nodiscard]] virtual bool ReadOnly() const { return false; }
    /// The payload type's name.
    [[nodiscard]] virtual const char* Type() const { return ""; }
    [[nodiscard]] virtual platform::reflect::Value BaseValue() const { return {}; }
    /// Sets the value from an untyped one; a value of the wrong type is ignored.
    virtual void SetBaseValue(const platform::reflect::Value&) {}
};

/// A variable of type T with optional clamping and read-only protection.
template <class T>
class BaseVariable : public BaseVariable<void> {
public:
    [[nodiscard]] bool IsClamped() const override { return _isClamped; }
    [[nodiscard]] bool ReadOnly() const override { return _readOnly; }
    [[nodiscard]] const char* Type() const override { return PayloadName<T>(); }

    [[nodiscard]] const T& Value() const { return _value; }
    /// Stores SetValue(v), then raises the variable's event.
    void SetValue(const T& v) {
        _value = Filter(v);
        Raise();
    }
    void SetValue(const BaseVariable<T>& other) { SetValue(other.Value()); }
    operator const T&() const { return _value; }

    [[nodiscard]] virtual T MinClampValue() const { return Clampable() ? _minClampedValue : T{}; }
    [[nodiscard]] virtual T MaxClampValue() const { return Clampable() ? _maxClampedValue : T{}; }
    /// Non-numeric variables pass the value through.
    [[nodiscard]] virtual T ClampValue(const T& v) const { return v; }

    [[nodiscard]] platform::reflect::Value BaseValue() const override {
        if constexpr (std::is_constructible_v<platform::reflect::Value, T> || std::is_integral_v<T>)
            return platform::reflect::ToValue(_value);
        else return {};
    }
    void SetBaseValue(const platform::reflect::Value& v) override {
        typename platform::reflect::ArgHolder<T>::Storage storage{};
        if (platform::reflect::ArgHolder<T>::Extract(v, storage))
            SetValue(platform::reflect::ArgHolder<T>::Pass(storage));
    }

    [[nodiscard]] std::string ToString() const override { return PayloadText<T>(_value); }

    /// For code that configures variables without content.
    void Configure(bool readOnly, bool raiseWarning, bool isClamped, T minValue, T maxValue) {
        _readOnly = readOnly;
        _raiseWarning = raiseWarning;
        _isClamped = isClamped;
        _minClampedValue = minValue;
        _maxClampedValue = maxValue;
    }

protected:
    /// The value a write would store: the old one when read-only (with a warning), clamped when asked.
    T Filter(const T& v) {
        if (_readOnly) {
            RaiseReadonlyWarning();
            return _value;
        }
        if (Clampable() && IsClamped()) return ClampValue(v);
        return v;
    }
    void RaiseReadonlyWarning() const {
        if (!_readOnly || !_raiseWarning) return;
        platform::Logger::Instance().Warning("Tried to set value on " + Name() + ", but value is readonly!", this);
    }

    T _value{};
    bool _readOnly = false;
    bool _raiseWarning = true;
    bool _isClamped = false;
    T _minClampedValue{};
    T _maxClampedValue{};
};

/// Numeric variables clamp to their bounds when `_isClamped` is set.
template <class T>
class NumericVariable : public BaseVariable<T> {
public:
    [[nodiscard]] bool Clampable() const override { return true; }
    [[nodiscard]] T ClampValue(const T& v) const override {
        if (v < this->MinClampValue()) return this->MinClampValue();
        if (v > this->MaxClampValue()) return this->MaxClampValue();
        return v;
    }
};

}  // namespace ZentroFramework::Events
