#include "tools/web/glsl_es_translation.h"

#include "tools/web/exact_division.h"
#include "tools/web/exact_trigonometry.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace glsl_es {
namespace {

const std::string source_version_line = "#version 130\n";

// What replaces the version line: ES 3.00 with high precision everywhere,
// since the model and the desktop drivers compute in single precision, the
// output, our own trigonometric functions and our exact quotient.
std::string es_prologue() {
    return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\nout vec4 ") +
           colour_output + ";\n" + exact_trigonometry + exact_division + unsigned_quotient +
           exact_remainder;
}

// The prefix of the names the translation adds.
const std::string own_prefix = "plasma_";

// The built-ins replaced by our exact versions.
bool exact_replacement(const std::string& function) {
    return function == "sin" || function == "cos" || function == "tan";
}

enum class TokenKind { identifier, number, punctuation, end };

struct Token {
    TokenKind kind;
    std::string text;
    std::string lead;  // the white space before it, kept as written
    size_t offset;     // in the text, for messages
};

[[noreturn]] void fail(const std::string& what, size_t offset) {
    throw TranslationError(what + " at offset " + std::to_string(offset));
}

bool is_name_start(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool is_name_part(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }
bool is_digit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

std::vector<Token> tokenize(const std::string& text, size_t start) {
    static const char* const two_character_operators[] = {"==", "!=", "<=", ">="};
    std::vector<Token> tokens;
    size_t at = start;
    while (true) {
        const size_t lead_start = at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
        Token token{TokenKind::end, "", text.substr(lead_start, at - lead_start), at};
        if (at == text.size()) {
            tokens.push_back(token);
            return tokens;
        }
        const char ch = text[at];
        size_t end = at + 1;
        if (is_name_start(ch)) {
            token.kind = TokenKind::identifier;
            while (end < text.size() && is_name_part(text[end])) ++end;
        } else if (is_digit(ch) || (ch == '.' && at + 1 < text.size() && is_digit(text[at + 1]))) {
            token.kind = TokenKind::number;
            while (end < text.size() && (is_digit(text[end]) || text[end] == '.')) ++end;
            if (end < text.size() && text[end] == 'u') ++end;
            if (end < text.size() && is_name_part(text[end]))
                fail("a number form other than digits, a point and a u suffix", at);
        } else if (std::string("=!<>+-*/(){};,.?:").find(ch) != std::string::npos) {
            token.kind = TokenKind::punctuation;
            for (const char* pair : two_character_operators)
                if (text.compare(at, 2, pair) == 0) end = at + 2;
        } else {
            fail(std::string("the character '") + ch + "'", at);
        }
        token.text = text.substr(at, end - at);
        at = end;
        tokens.push_back(token);
    }
}

enum class Type { float_, int_, uint_, bool_, vec4, void_ };

const char* type_name(Type type) {
    switch (type) {
        case Type::float_: return "float";
        case Type::int_: return "int";
        case Type::uint_: return "uint";
        case Type::bool_: return "bool";
        case Type::vec4: return "vec4";
        case Type::void_: return "void";
    }
    return "?";
}

bool type_keyword(const std::string& word, Type& type) {
    static const std::map<std::string, Type> keywords = {
        {"float", Type::float_}, {"int", Type::int_},   {"uint", Type::uint_},
        {"vec4", Type::vec4},    {"void", Type::void_},
    };
    const auto found = keywords.find(word);
    if (found == keywords.end()) return false;
    type = found->second;
    return true;
}

bool is_scalar(Type type) {
    return type == Type::float_ || type == Type::int_ || type == Type::uint_;
}

// An expression as rewritten so far, with the white space before its first
// token apart, so that a conversion wraps the expression and not the space.
struct Expression {
    std::string lead;
    std::string body;
    Type type;
    bool plain_int_literal = false;
    size_t offset = 0;
    // The same for every pixel: made of literals, constants and uniforms only.
    bool frame_wide = false;
    // Reads a uniform (changes from frame to frame).
    bool reads_uniform = false;
    // A number written as such (its value in number).
    bool literal = false;
    double number = 0.0;
    // A float division as written, its operands apart, until it is known
    // whether a step function reads it (floor, mod, a conversion to an
    // integer), which makes its rounding matter.
    bool division = false;
    std::string dividend, divisor;
    double divisor_number = 0.0;  // when the divisor is a literal, else 0
    // For a value the same for every pixel, a JavaScript expression that
    // computes it in single precision (FrameValue); empty where the
    // translation has none (a call, a conversion, a choice).
    std::string script;
};

// A float value as a JavaScript expression of a single-precision number.
std::string script_number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string("Math.fround(") + text + ")";
}

// A positive power of two, whose reciprocal is exact.
bool power_of_two(double value) {
    int exponent = 0;
    return value > 0.0 && std::frexp(value, &exponent) == 0.5;
}

// A float literal of an exact value: powers of two and small whole numbers.
std::string float_literal(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string literal = text;
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    return literal;
}

// The same value as a float: an integer literal gains a point, anything
// else is converted.
Expression as_float(Expression expression) {
    if (expression.type != Type::int_)
        fail(std::string("a ") + type_name(expression.type) + " where a float is needed",
             expression.offset);
    expression.body = expression.plain_int_literal ? expression.body + ".0"
                                                   : "float(" + expression.body + ")";
    if (!expression.plain_int_literal) expression.script.clear();
    expression.type = Type::float_;
    expression.plain_int_literal = false;
    return expression;
}

// Gives two operands of an arithmetic or comparing operator a common type:
// an int meeting a float or a vec4 becomes a float; any other mix is not
// understood.
void balance(Expression& left, Expression& right, size_t offset) {
    if (left.type == right.type) return;
    const auto floating = [](Type type) { return type == Type::float_ || type == Type::vec4; };
    if (left.type == Type::int_ && floating(right.type)) {
        left = as_float(left);
    } else if (right.type == Type::int_ && floating(left.type)) {
        right = as_float(right);
    }
    if (left.type == right.type) return;
    if ((left.type == Type::vec4 && right.type == Type::float_) ||
        (left.type == Type::float_ && right.type == Type::vec4))
        return;
    fail(std::string("an operator between a ") + type_name(left.type) + " and a " +
             type_name(right.type),
         offset);
}

class Translator {
public:
    Translator(std::vector<Token> tokens, const ShadingDialect& dialect)
        : tokens_(std::move(tokens)), dialect_(dialect) {
        names_["gl_FragCoord"] = Type::vec4;
        names_["gl_FragColor"] = Type::vec4;
    }

    std::string translation_unit() {
        while (peek().kind != TokenKind::end) external_declaration();
        close_uniform_block();
        out_ += peek().lead;
        return out_;
    }

    const std::vector<FrameValue>& frame_values() const { return frame_values_; }

private:
    const Token& peek(size_t ahead = 0) const {
        const size_t at = std::min(next_ + ahead, tokens_.size() - 1);
        return tokens_[at];
    }
    Token take() {
        const Token token = peek();
        if (token.kind != TokenKind::end) ++next_;
        return token;
    }
    bool next_is(const char* text) const {
        return peek().kind == TokenKind::punctuation && peek().text == text;
    }
    Token expect(const char* text) {
        if (!next_is(text)) fail(std::string("'") + text + "' expected, not '" + peek().text + "'",
                                 peek().offset);
        return take();
    }
    void emit(const Token& token) { out_ += token.lead + token.text; }
    static std::string written(const Token& token) { return token.lead + token.text; }

    void external_declaration() {
        Token qualifier{TokenKind::end, "", "", 0};
        if (peek().text == "uniform" || peek().text == "const") qualifier = take();
        const bool block_member = qualifier.text == "uniform" && !dialect_.uniform_block.empty();
        if (block_member) {
            if (uniform_block_ == UniformBlock::closed)
                fail("a uniform after other declarations, which no uniform block can hold",
                     qualifier.offset);
            if (uniform_block_ == UniformBlock::none) out_ += qualifier.lead + dialect_.uniform_block;
            uniform_block_ = UniformBlock::open;
        } else {
            close_uniform_block();
        }
        Type type;
        if (peek().kind != TokenKind::identifier || !type_keyword(peek().text, type))
            fail("a declaration expected, not '" + peek().text + "'", peek().offset);
        if (qualifier.text.empty() && type == Type::void_ && peek(1).text == "main" &&
            peek(2).text == "(") {
            emit(take());
            const Token entry = take();
            out_ += entry.lead + dialect_.entry_point;
            emit(expect("("));
            emit(expect(")"));
            block();
            return;
        }
        if (!qualifier.text.empty() && !block_member) emit(qualifier);
        declaration(!qualifier.text.empty(), qualifier.text == "uniform");
    }

    // Ends the uniform block, if one is open: the first declaration that is
    // not a uniform, or the end of the text, comes after its members.
    void close_uniform_block() {
        if (uniform_block_ != UniformBlock::open) return;
        out_ += "};";
        uniform_block_ = UniformBlock::closed;
    }

    // type name [= value] {, name [= value]} ; the names of a uniform or
    // constant declaration are the same for every pixel.
    void declaration(bool frame_wide = false, bool uniform = false) {
        const Token type_token = take();
        Type type;
        type_keyword(type_token.text, type);
        if (type == Type::void_) fail("a void variable", type_token.offset);
        out_ += type_token.lead + spelled_type(type_token.text);
        while (true) {
            const Token name = take();
            if (name.kind != TokenKind::identifier) fail("a name expected", name.offset);
            if (names_.count(name.text) || name.text.rfind("gl_", 0) == 0 ||
                name.text.rfind(own_prefix, 0) == 0 || name.text == "main")
                fail("a second declaration of " + name.text, name.offset);
            Type ignored;
            if (type_keyword(name.text, ignored)) fail("a type name as a name", name.offset);
            names_[name.text] = type;
            if (frame_wide) frame_wide_names_.insert(name.text);
            if (uniform) uniform_names_.insert(name.text);
            emit(name);
            if (next_is("=")) {
                emit(take());
                const Expression value = converted(type, expression());
                out_ += value.lead + value.body;
                if (frame_wide && !uniform && value.frame_wide && type == Type::float_)
                    constant_scripts_[name.text] = value.script;
            }
            if (!next_is(",")) break;
            emit(take());
        }
        emit(expect(";"));
    }

    void block() {
        emit(expect("{"));
        while (!next_is("}")) {
            if (peek().kind == TokenKind::end) fail("an unclosed block", peek().offset);
            statement();
        }
        emit(take());
    }

    void statement() {
        Type type;
        if (next_is("{")) {
            block();
        } else if (peek().text == "if") {
            emit(take());
            emit(expect("("));
            const Expression condition = expression();
            if (condition.type != Type::bool_) fail("a condition that is not a bool", condition.offset);
            out_ += condition.lead + condition.body;
            emit(expect(")"));
            statement();
            if (peek().text == "else") {
                emit(take());
                statement();
            }
        } else if (peek().kind == TokenKind::identifier && type_keyword(peek().text, type)) {
            declaration();
        } else {
            assignment();
        }
    }

    // name [.component] = value ;
    void assignment() {
        const Token name = take();
        if (name.kind != TokenKind::identifier || !names_.count(name.text))
            fail("an assignment to an undeclared name '" + name.text + "'", name.offset);
        if (name.text == "gl_FragCoord") fail("an assignment to gl_FragCoord", name.offset);
        if (next_is(".")) fail("an assignment to a component", peek().offset);
        out_ += name.lead + (name.text == "gl_FragColor" ? dialect_.colour_output : name.text);
        emit(expect("="));
        const Expression value = converted(names_[name.text], expression());
        if (name.text == "gl_FragColor" && dialect_.clamped_colour)
            out_ += value.lead + "clamp(" + value.body + ",0.,1.)";
        else
            out_ += value.lead + value.body;
        emit(expect(";"));
    }

    // A value for a variable of the given type: an int converts to a float,
    // nothing else converts.
    Expression converted(Type target, Expression value) {
        if (value.type == target) return value;
        if (target == Type::float_ && value.type == Type::int_) return as_float(value);
        fail(std::string("a ") + type_name(value.type) + " given to a " + type_name(target),
             value.offset);
    }

    Expression expression() { return conditional(); }

    Expression conditional() {
        Expression condition = comparison();
        if (!next_is("?")) return condition;
        if (condition.type != Type::bool_) fail("a condition that is not a bool", condition.offset);
        const Token question = take();
        Expression yes = expression();
        const Token colon = expect(":");
        Expression no = conditional();
        balance(yes, no, colon.offset);
        if (yes.type != no.type) fail("choices of different types", colon.offset);
        condition.body += written(question) + yes.lead + yes.body + written(colon) + no.lead + no.body;
        condition.type = yes.type;
        condition.frame_wide = condition.frame_wide && yes.frame_wide && no.frame_wide;
        condition.reads_uniform = condition.reads_uniform || yes.reads_uniform || no.reads_uniform;
        condition.literal = condition.division = false;
        condition.script.clear();
        return condition;
    }

    // One comparison at most: its result is a bool, which no operator here
    // takes.
    Expression comparison() {
        Expression left = additive();
        static const char* const comparing[] = {"==", "!=", "<", ">", "<=", ">="};
        for (const char* op : comparing)
            if (next_is(op)) {
                const Token token = take();
                Expression right = additive();
                balance(left, right, token.offset);
                if (!is_scalar(left.type)) fail("a comparison of vectors", token.offset);
                left.body += written(token) + right.lead + right.body;
                left.type = Type::bool_;
                left.plain_int_literal = false;
                left.frame_wide = left.frame_wide && right.frame_wide;
                left.literal = left.division = false;
                left.script.clear();
                return left;
            }
        return left;
    }

    Expression additive() {
        Expression left = multiplicative();
        while (next_is("+") || next_is("-")) left = arithmetic(left, &Translator::multiplicative);
        return left;
    }

    Expression multiplicative() {
        Expression left = unary();
        while (next_is("*") || next_is("/")) left = arithmetic(left, &Translator::unary);
        return left;
    }

    Expression arithmetic(Expression left, Expression (Translator::*operand)()) {
        const Token op = take();
        Expression right = (this->*operand)();
        if (left.type == Type::bool_ || right.type == Type::bool_)
            fail("arithmetic on a bool", op.offset);
        balance(left, right, op.offset);
        const Type result = left.type == Type::vec4 || right.type == Type::vec4 ? Type::vec4
                                                                                 : left.type;
        const bool frame_wide = left.frame_wide && right.frame_wide;
        const bool floats = left.type == Type::float_ && right.type == Type::float_;
        const std::string script =
            floats && !left.script.empty() && !right.script.empty()
                ? "Math.fround(" + left.script + op.text + right.script + ")"
                : "";
        if (left.type == Type::uint_ && right.type == Type::uint_ && op.text == "/" &&
            right.literal && right.number >= 2.0 && dialect_.unsigned_quotients_in_floats) {
            // A renderer may divide integers one pixel at a time; by a
            // constant the same quotient comes from floats and products.
            left.body = "plasma_divided(" + left.body + "," + right.lead + right.body + "," +
                        float_literal(static_cast<float>(1.0 / right.number)) + ")";
        } else if (floats && op.text == "/") {
            // A quotient the same for every pixel shifts the whole picture
            // with its last bit: always exact, computed once a frame where
            // the dialect can. Any other is kept apart until it is known
            // whether a step function reads it.
            const double divisor_number = right.literal ? right.number : 0.0;
            if (frame_wide && dialect_.frame_values && !script.empty() &&
                !power_of_two(divisor_number)) {
                left.body = frame_value(script);
            } else if (frame_wide) {
                left.body = exact_quotient(left.body, right.body, divisor_number,
                                           left.body + written(op) + right.lead + right.body);
            } else {
                left.division = true;
                left.dividend = left.body;
                left.divisor = right.body;
                left.divisor_number = divisor_number;
                left.body += written(op) + right.lead + right.body;
            }
        } else if (floats && op.text == "*" && frame_wide &&
                   (left.reads_uniform || right.reads_uniform) &&
                   !(left.literal && power_of_two(left.number)) &&
                   !(right.literal && power_of_two(right.number))) {
            // A product of the effect time: a fused multiply-add would round
            // it once with what it is added to, which shifts the whole picture.
            const std::string product = right.literal ? exact_product(left.body, right.number) : "";
            if (!product.empty()) {
                left.body = product;
            } else if (dialect_.exact_rewrites == ExactRewrites::all) {
                if (!right.literal)
                    fail("a product of values the same for every pixel, which the translation "
                         "cannot make exact",
                         op.offset);
                fail("a product of a value the same for every pixel by " + right.body +
                         ", which the translation cannot make exact",
                     op.offset);
            } else {
                left.body += written(op) + right.lead + right.body;
            }
            left.division = false;
        } else {
            left.body += written(op) + right.lead + right.body;
            left.division = false;
        }
        left.type = result;
        left.plain_int_literal = false;
        left.frame_wide = frame_wide;
        left.reads_uniform = left.reads_uniform || right.reads_uniform;
        left.literal = false;
        left.script = script;
        return left;
    }

    // The name of a new uniform whose value the front computes once a frame
    // with the script.
    std::string frame_value(const std::string& script) {
        FrameValue value{own_prefix + "frame" + std::to_string(frame_values_.size()), script};
        frame_values_.push_back(value);
        return value.name;
    }

    // x*n for a frame-wide x and a whole n of two bits, as the sum or
    // difference of two exact products: a compiler may fuse a product with
    // the addition that takes it, rounding once instead of twice, and
    // x*2^j+x*2^k rounds once either way, exactly as x*n does on its own.
    // Empty for any other n.
    static std::string exact_product(const std::string& factor, double n) {
        for (int high = 1; high < 24; ++high)
            for (int low = 0; low < high; ++low) {
                const double big = std::ldexp(1.0, high), small = std::ldexp(1.0, low);
                if (n == big + small || n == big - small)
                    return "(" + factor + "*" + float_literal(big) + (n == big + small ? "+" : "-") +
                           factor + (low == 0 ? "" : "*" + float_literal(small)) + ")";
            }
        return "";
    }

    // The quotient x/y written so that it rounds as a correctly rounded
    // division under any licence of the language, as far as the dialect
    // can: a product with the exact reciprocal of a power of two, our
    // quotient by a constant with its reciprocal and halves, else our
    // integer division; else as written.
    std::string exact_quotient(const std::string& dividend, const std::string& divisor,
                               double divisor_number, const std::string& as_written) const {
        if (power_of_two(divisor_number))
            return dividend + "*" + float_literal(1.0 / divisor_number);
        if (dialect_.exact_rewrites != ExactRewrites::all) return as_written;
        if (divisor_number > 0.0) {
            const float y = static_cast<float>(divisor_number);
            const float high = constant_high_half(y);
            const float low = y - high;
            return "plasma_quotient(" + dividend + "," + divisor + "," +
                   float_literal(1.0f / y) + "," + float_literal(high) +
                   (low == 0.0f ? "" : "," + float_literal(low)) + ")";
        }
        return "plasma_quotient(" + dividend + "," + divisor + ")";
    }

    // The constant with the last 12 of its 24 significant bits cleared.
    static float constant_high_half(float y) {
        uint32_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        bits &= 0xFFFFF000u;
        float high;
        std::memcpy(&high, &bits, sizeof high);
        return high;
    }

    // A division a step function reads, made exact; anything else as it is.
    Expression exact_if_division(Expression expression) const {
        if (!expression.division) return expression;
        expression.body = exact_quotient(expression.dividend, expression.divisor,
                                         expression.divisor_number, expression.body);
        expression.division = false;
        return expression;
    }

    Expression unary() {
        if (next_is("-") || next_is("+")) {
            const Token sign = take();
            Expression operand = unary();
            if (!is_scalar(operand.type) && operand.type != Type::vec4)
                fail("a sign before a bool", sign.offset);
            operand.body = sign.text + operand.lead + operand.body;
            operand.lead = sign.lead;
            operand.offset = sign.offset;
            operand.plain_int_literal = false;
            operand.literal = false;
            if (!operand.script.empty() && operand.type == Type::float_)
                operand.script = "(" + sign.text + operand.script + ")";
            else
                operand.script.clear();
            return operand;
        }
        return postfix();
    }

    // A single component of a vector: gl_FragCoord.x and the like.
    Expression postfix() {
        Expression value = primary();
        if (!next_is(".")) return value;
        const Token dot = take();
        const Token component = take();
        if (value.type != Type::vec4 || component.text.size() != 1 ||
            std::string("xyzwrgba").find(component.text) == std::string::npos)
            fail("a component other than one of a vec4", dot.offset);
        value.body += written(dot) + written(component);
        value.type = Type::float_;
        value.literal = false;
        value.script.clear();
        return value;
    }

    Expression primary() {
        const Token token = take();
        if (token.kind == TokenKind::number) return literal(token, dialect_.unsigned_as_int);
        if (token.kind == TokenKind::punctuation && token.text == "(") {
            Expression inner = expression();
            const Token close = expect(")");
            inner.body = token.text + inner.lead + inner.body + written(close);
            inner.lead = token.lead;
            inner.offset = token.offset;
            inner.plain_int_literal = false;
            inner.literal = false;
            if (!inner.script.empty()) inner.script = "(" + inner.script + ")";
            return inner;
        }
        if (token.kind != TokenKind::identifier)
            fail("a value expected, not '" + token.text + "'", token.offset);
        if (next_is("(")) return call(token);
        const auto found = names_.find(token.text);
        if (found == names_.end() || token.text == "gl_FragColor")
            fail("an unknown name '" + token.text + "'", token.offset);
        const std::string& read =
            token.text == "gl_FragCoord" ? dialect_.fragment_coordinate : token.text;
        Expression name{token.lead, read, found->second, false, token.offset};
        name.frame_wide = frame_wide_names_.count(token.text) != 0;
        name.reads_uniform = uniform_names_.count(token.text) != 0;
        if (found->second == Type::float_) {
            if (name.reads_uniform) name.script = "u." + token.text;
            const auto constant = constant_scripts_.find(token.text);
            if (constant != constant_scripts_.end()) name.script = constant->second;
        }
        return name;
    }

    static Expression literal(const Token& token, bool unsigned_as_int) {
        const std::string& text = token.text;
        Expression number{token.lead, text, Type::int_, true, token.offset};
        number.frame_wide = number.literal = true;
        number.number = std::strtod(text.c_str(), nullptr);
        number.script = script_number(static_cast<float>(number.number));
        if (text.find('.') != std::string::npos) {
            if (text.back() == 'u' || text.find('.') != text.rfind('.'))
                fail("a number form not understood", token.offset);
            number.type = Type::float_;
            number.plain_int_literal = false;
            return number;
        }
        const bool unsigned_suffix = text.back() == 'u';
        if (text.size() - unsigned_suffix > 1 && text[0] == '0') fail("an octal number", token.offset);
        if (unsigned_suffix) {
            if (unsigned_as_int) number.body = text.substr(0, text.size() - 1);
            number.type = Type::uint_;
            number.plain_int_literal = false;
        }
        return number;
    }

    // Constructors of the scalar and vec4 types take any scalar as it is;
    // the built-in functions the texts call take floats only.
    Expression call(const Token& name) {
        static const std::map<std::string, size_t> float_functions = {
            {"sin", 1}, {"cos", 1}, {"tan", 1}, {"sqrt", 1},
            {"floor", 1}, {"mod", 2}, {"clamp", 3},
        };
        Type constructed;
        const bool constructor = type_keyword(name.text, constructed) &&
                                 constructed != Type::void_;
        const auto function = float_functions.find(name.text);
        if (!constructor && function == float_functions.end())
            fail("a call of '" + name.text + "'", name.offset);

        const bool own = dialect_.own_trigonometry && exact_replacement(name.text);
        std::string body = (own ? own_prefix : "") + spelled_type(name.text) +
                           written(expect("("));
        // floor, a remainder and a conversion to an integer are step functions
        // of their argument: a quotient they read changes the picture with
        // its last bit, so it is made exact.
        const bool reads_steps = name.text == "floor" || name.text == "mod" ||
                                 (constructor && (constructed == Type::int_ ||
                                                  constructed == Type::uint_));
        std::vector<Expression> arguments;
        bool frame_wide = true, reads_uniform = false;
        while (true) {
            Expression argument = expression();
            if (!constructor && argument.type == Type::int_) argument = as_float(argument);
            if (constructor ? !is_scalar(argument.type) : argument.type != Type::float_)
                fail("an argument of type " + std::string(type_name(argument.type)) + " to " +
                         name.text,
                     argument.offset);
            if (reads_steps && arguments.empty()) argument = exact_if_division(argument);
            // mod(x,y) is x-y*floor(x/y), exact when y is a power of two and
            // x/y a product with its exact reciprocal, which plasma_mod
            // makes it rather than leave the division to the compiler. Any
            // other remainder stops a dialect that makes everything exact;
            // one without the exact quotient leaves it as written.
            const bool remainder_divisor = name.text == "mod" && arguments.size() == 1;
            const bool power_of_two_divisor = argument.literal && power_of_two(argument.number);
            if (remainder_divisor && !power_of_two_divisor &&
                dialect_.exact_rewrites == ExactRewrites::all)
                fail("a remainder by " + argument.body +
                         ", not a power of two, which the translation cannot make exact",
                     argument.offset);
            if (remainder_divisor && power_of_two_divisor) {
                body = own_prefix + body + argument.lead + argument.body + "," +
                       float_literal(1.0 / argument.number);
                frame_wide = frame_wide && argument.frame_wide;
                arguments.push_back(argument);
                break;
            }
            frame_wide = frame_wide && argument.frame_wide;
            reads_uniform = reads_uniform || argument.reads_uniform;
            body += argument.lead + argument.body;
            arguments.push_back(argument);
            if (!next_is(",")) break;
            body += written(take());
        }
        body += written(expect(")"));
        const size_t wanted = constructor ? (constructed == Type::vec4 ? 4 : 1) : function->second;
        if (arguments.size() != wanted && !(constructor && arguments.size() == 1))
            fail("the wrong number of arguments to " + name.text, name.offset);
        Expression value{name.lead, body, constructor ? constructed : Type::float_, false,
                         name.offset};
        value.frame_wide = frame_wide;
        value.reads_uniform = reads_uniform;
        return value;
    }

    // A type's keyword, or a name, as the dialect writes it.
    std::string spelled_type(const std::string& word) const {
        return dialect_.unsigned_as_int && word == "uint" ? "int" : word;
    }

    std::vector<Token> tokens_;
    const ShadingDialect& dialect_;
    size_t next_ = 0;
    std::map<std::string, Type> names_;
    std::set<std::string> frame_wide_names_;
    std::set<std::string> uniform_names_;
    // The scripts of the constants' values.
    std::map<std::string, std::string> constant_scripts_;
    std::vector<FrameValue> frame_values_;
    std::string out_;
    // Whether the dialect's uniform block has been opened and closed yet.
    enum class UniformBlock { none, open, closed } uniform_block_ = UniformBlock::none;
};

}  // namespace

const ShadingDialect& webgl2_dialect() {
    static const ShadingDialect webgl2{es_prologue(), colour_output, "gl_FragCoord", true, false,
                                       ExactRewrites::all, true, true};
    return webgl2;
}

Translation translate(const std::string& text) { return translate(text, webgl2_dialect()); }

Translation translate(const std::string& text, const ShadingDialect& dialect) {
    if (text.compare(0, source_version_line.size(), source_version_line) != 0)
        throw TranslationError("the text does not start with the line " +
                               source_version_line.substr(0, source_version_line.size() - 1));
    Translator translator(tokenize(text, source_version_line.size()), dialect);
    const std::string body = translator.translation_unit();
    Translation translation{dialect.prologue, translator.frame_values()};
    for (const FrameValue& value : translation.frame_values)
        translation.text += "uniform float " + value.name + ";\n";
    translation.text += body;
    return translation;
}

}  // namespace glsl_es
