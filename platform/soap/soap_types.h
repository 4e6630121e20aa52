#pragma once

// Small vocabulary shared by the run time's descriptors and registries.
namespace soap {

// Bits of the flag set stored with operations, parameters and message properties.
enum PropertyFlag : unsigned {
    FlagOptional = 1,     // minimum occurrence 0: the property has a "specified" companion
    FlagUnbounded = 2,    // repeating element: array items are written without a wrapper
    FlagNillable = 4,     // may be sent as a nil element
    FlagUnqualified = 8,  // element name without namespace
    FlagReference = 128,  // reference to a global element
};

// What a property, an array item or a parameter holds.
enum class ValueKind {
    String,
    Int,          // 32-bit
    Long,         // 64-bit
    Short,
    UnsignedByte,
    Double,
    Boolean,
    DateTime,     // owned XsDateTime
    Decimal,      // owned XsDecimal
    Variant,      // anyType
    XmlDocument,  // raw XML text written as it stands
    Object,       // owned nested message object
    Array,
    Enumeration,
};

enum class ParamDirection { In, InOut, Out };

// Invoke options of an interface; without ioDocument an interface is RPC/encoded.
enum InvokeOption : unsigned { InvokeNone = 0, InvokeDocument = 1, InvokeLiteral = 2 };

enum class MultiRefOption { Default, InlineArrays, MultiRef };

} // namespace soap
