// A Python class over a C++ value (Self) written against the interpreter's
// own type interface rather than the binding's class machinery: its
// properties are getset descriptors, so that reading one costs a C call and
// not a trip through the binding's overload dispatch (about five times as
// long), and making an instance is one allocation, with no registration of
// it in the binding's instance table. Methods and special methods are the
// binding's functions set on the class. The interface follows the
// binding's class_: def_property_readonly and def take functions of
// (const Self&, arguments...).
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velt_python {

namespace raw_detail {

// The arguments after self of a function object's call operator.
template <typename F>
struct CallOf : CallOf<decltype(&F::operator())> {};
template <typename C, typename R, typename Self, typename... Args>
struct CallOf<R (C::*)(Self, Args...) const> {
  template <typename Bind>
  static auto bind(Bind bindSelf) {
    return [bindSelf](pybind11::handle self, Args... args) { return bindSelf(self, std::forward<Args>(args)...); };
  }
};
template <typename R, typename Self, typename... Args>
struct CallOf<R (*)(Self, Args...)> {
  template <typename Bind>
  static auto bind(Bind bindSelf) {
    return [bindSelf](pybind11::handle self, Args... args) { return bindSelf(self, std::forward<Args>(args)...); };
  }
};

// A getter's or method's result as a Python object.
template <typename T>
pybind11::object toObject(T&& value) {
  if constexpr (pybind11::detail::is_pyobject<std::decay_t<T>>::value)
    return pybind11::reinterpret_borrow<pybind11::object>(value);
  else
    return pybind11::cast(std::forward<T>(value));
}

}  // namespace raw_detail

template <typename Self>
class RawClass {
 public:
  using Getter = std::function<pybind11::object(const Self&)>;

  // Makes the type and sets it on module m. qualifiedName ("velt.model.Name")
  // is kept by the type: a literal.
  RawClass(pybind11::module_& m, const char* qualifiedName, const char* doc) {
    if (type_()) throw std::logic_error("a raw class made twice");
    static PyType_Slot slots[] = {{Py_tp_dealloc, reinterpret_cast<void*>(&RawClass::dealloc)},
                                  {Py_tp_doc, nullptr},
                                  {0, nullptr}};
    slots[1].pfunc = const_cast<char*>(doc);
    static PyType_Spec layout{qualifiedName, static_cast<int>(sizeof(Box)), 0, Py_TPFLAGS_DEFAULT, slots};
    PyObject* type = PyType_FromSpec(&layout);
    if (!type) throw pybind11::error_already_set();
    type_() = reinterpret_cast<PyTypeObject*>(type);
    const std::string name = qualifiedName;
    m.attr(name.substr(name.rfind('.') + 1).c_str()) = pybind11::reinterpret_borrow<pybind11::object>(type);
    // Until the class sets its own: its name and its properties' values,
    // in the order they were defined.
    pybind11::handle(type).attr("__repr__") = pybind11::cpp_function(
        [](pybind11::handle object) {
          std::string out = Py_TYPE(object.ptr())->tp_name;
          out = out.substr(out.rfind('.') + 1) + "(";
          const auto& names = propertyNames();
          for (size_t i = 0; i < names.size(); ++i)
            out += (i ? ", " : "") + std::string(names[i]) + "=" +
                   pybind11::repr(object.attr(names[i])).template cast<std::string>();
          return out + ")";
        },
        pybind11::name("__repr__"), pybind11::is_method(pybind11::handle(type)));
  }

  // get: (const Self&) -> anything pybind11 casts.
  template <typename F>
  RawClass& def_property_readonly(const char* name, F get, const char* doc = nullptr) {
    propertyNames().push_back(name);
    auto* getter = new Getter([get](const Self& self) { return raw_detail::toObject(get(self)); });
    auto* def = new PyGetSetDef{name, &RawClass::trampoline, nullptr, doc, getter};
    PyObject* descriptor = PyDescr_NewGetSet(type_(), def);
    if (!descriptor || PyObject_SetAttrString(reinterpret_cast<PyObject*>(type_()), name, descriptor) != 0) {
      Py_XDECREF(descriptor);
      throw pybind11::error_already_set();
    }
    Py_DECREF(descriptor);
    return *this;
  }

  // f: (const Self&, arguments...) -> anything pybind11 casts.
  template <typename F, typename... Extra>
  RawClass& def(const char* name, F f, const Extra&... extra) {
    auto method = raw_detail::CallOf<F>::bind(
        [f](pybind11::handle self, auto&&... args) { return f(of(self), std::forward<decltype(args)>(args)...); });
    pybind11::handle type(reinterpret_cast<PyObject*>(type_()));
    // No overloads: a method set again (a class's own __repr__) replaces the one before.
    type.attr(name) = pybind11::cpp_function(std::move(method), pybind11::name(name), pybind11::is_method(type),
                                             extra...);
    return *this;
  }

  // A method called through the interpreter's own calling convention
  // (METH_FASTCALL), for the methods called on every certificate: f takes
  // (const Self&, the positional arguments, their count). At most
  // kFastMethods a class.
  using FastMethod = std::function<pybind11::object(const Self&, PyObject* const*, Py_ssize_t)>;
  static constexpr int kFastMethods = 4;

  RawClass& fast(const char* name, FastMethod f, const char* doc = nullptr) {
    static int count = 0;
    if (count == kFastMethods) throw std::logic_error("too many fast methods");
    static PyCFunction slots[kFastMethods] = {
        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastSlot<0>)),
        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastSlot<1>)),
        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastSlot<2>)),
        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastSlot<3>))};
    fastMethods()[count] = new FastMethod(std::move(f));
    auto* def = new PyMethodDef{name, slots[count], METH_FASTCALL, doc};
    ++count;
    PyObject* descriptor = PyDescr_NewMethod(type_(), def);
    if (!descriptor || PyObject_SetAttrString(reinterpret_cast<PyObject*>(type_()), name, descriptor) != 0) {
      Py_XDECREF(descriptor);
      throw pybind11::error_already_set();
    }
    Py_DECREF(descriptor);
    return *this;
  }

  // The class's iterator slot, without a trip through __iter__.
  RawClass& iterate(Getter f) {
    iterator() = new Getter(std::move(f));
    type_()->tp_iter = &RawClass::iterSlot;
    PyType_Modified(type_());
    return *this;
  }

  static pybind11::object make(Self value) {
    PyTypeObject* type = type_();
    PyObject* out = type->tp_alloc(type, 0);
    if (!out) throw pybind11::error_already_set();
    new (&reinterpret_cast<Box*>(out)->self) Self(std::move(value));
    return pybind11::reinterpret_steal<pybind11::object>(out);
  }

  static bool check(pybind11::handle object) { return type_() && PyObject_TypeCheck(object.ptr(), type_()); }
  // The value of an object check() accepts (a method's self is one).
  static Self& of(pybind11::handle object) { return reinterpret_cast<Box*>(object.ptr())->self; }

 private:
  struct Box {
    PyObject_HEAD
    Self self;
  };

  static PyTypeObject*& type_() {
    static PyTypeObject* type = nullptr;
    return type;
  }

  static std::vector<const char*>& propertyNames() {
    static auto* names = new std::vector<const char*>();
    return *names;
  }
  static FastMethod** fastMethods() {
    static FastMethod* methods[kFastMethods] = {};
    return methods;
  }
  static Getter*& iterator() {
    static Getter* f = nullptr;
    return f;
  }

  template <int N>
  static PyObject* fastSlot(PyObject* object, PyObject* const* args, Py_ssize_t count) {
    return guarded([&] { return (*fastMethods()[N])(reinterpret_cast<Box*>(object)->self, args, count); });
  }
  static PyObject* iterSlot(PyObject* object) {
    return guarded([&] { return pybind11::iter((*iterator())(reinterpret_cast<Box*>(object)->self)); });
  }
  static PyObject* trampoline(PyObject* object, void* closure) {
    return guarded([&] { return (*static_cast<Getter*>(closure))(reinterpret_cast<Box*>(object)->self); });
  }

  // f's object, or null with the Python error for what it threw.
  template <typename F>
  static PyObject* guarded(F f) {
    try {
      return f().release().ptr();
    } catch (pybind11::error_already_set& e) {
      e.restore();
    } catch (const pybind11::builtin_exception& e) {
      e.set_error();
    } catch (const std::bad_alloc&) {
      PyErr_NoMemory();
    } catch (const std::exception& e) {
      PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return nullptr;
  }

  static void dealloc(PyObject* object) {
    PyTypeObject* type = Py_TYPE(object);
    reinterpret_cast<Box*>(object)->self.~Self();
    type->tp_free(object);
    Py_DECREF(type);  // instances of a heap type hold their type
  }
};

}  // namespace velt_python
