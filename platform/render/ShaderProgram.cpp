/*
 * Turns a shader's two stage sources into a linked GL program and matches its uniforms to
 * properties. Link compiles the vertex stage, then the fragment stage, fixes the vertex input
 * locations and links, and gives either a usable program or 0 with the reason in the error text.
 * The uniform lookups then query that program, so they need one that has linked. Nothing is kept
 * here between calls: results go back to the caller or into the Shader::Impl it passes.
 */
#include "platform/render/ShaderProgram.h"

#include "platform/render/GpuCommands.h"

namespace Platform {
namespace ShaderProgram {
namespace {

// GL counts the closing NUL in the log's length, so the buffer has room for it and the loop at the
// end strips it along with trailing newlines. A length of 0 skips the fetch and gives an empty
// string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (isProgram)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Gives the compiled stage, or 0 with the compiler's log in `error`.
GLuint CompileStage(GLenum stage, const std::string& body, int firstLine, std::string& error) {
    const std::string source = CompilableSource(body, firstLine);
    // `text` points into `source`, which has to live until glShaderSource has copied it. The null
    // length array there tells GL that the string ends at its NUL.
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    // The log belongs to the shader object, so it is read before the object is deleted.
    error = std::string(stage == GL_VERTEX_SHADER ? "the #vertex" : "the #fragment") + " section does not compile:\n" +
            InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

// Colours and vectors fill a vec2, vec3 or vec4 alike, while the other kinds each accept exactly
// one type. An int or bool uniform is filled by no kind.
bool KindFillsType(PropertyKind kind, GLenum type) {
    switch (kind) {
        case PropertyKind::Float: return type == GL_FLOAT;
        case PropertyKind::Color:
        case PropertyKind::Vector: return type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
        case PropertyKind::Matrix: return type == GL_FLOAT_MAT4;
        case PropertyKind::Texture: return type == GL_SAMPLER_2D;
    }
    return false;
}

// The words end the sentence that Reflect builds, so the default has to read well there too. It
// also serves type 0, which Reflect passes when GL gave no index for the uniform.
const char* GlslTypeName(GLenum type) {
    switch (type) {
        case GL_FLOAT: return "float";
        case GL_FLOAT_VEC2: return "vec2";
        case GL_FLOAT_VEC3: return "vec3";
        case GL_FLOAT_VEC4: return "vec4";
        case GL_FLOAT_MAT2: return "mat2";
        case GL_FLOAT_MAT3: return "mat3";
        case GL_FLOAT_MAT4: return "mat4";
        case GL_INT: return "int";
        case GL_BOOL: return "bool";
        case GL_SAMPLER_2D: return "sampler2D";
        default: return "of another type";
    }
}

// Each name carries its article because Reflect puts it straight after "is".
const char* KindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float: return "a float";
        case PropertyKind::Color: return "a colour";
        case PropertyKind::Vector: return "a vector";
        case PropertyKind::Matrix: return "a matrix";
        case PropertyKind::Texture: return "a texture";
    }
    return "";
}

}  // namespace

GLuint Link(const std::string& vertexSource, int vertexFirstLine, const std::string& fragmentSource,
            int fragmentFirstLine, std::string& error) {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, vertexFirstLine, error);
    if (vertex == 0) return 0;
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, fragmentFirstLine, error);
    if (fragment == 0) {
        // The vertex stage has compiled by now and nothing else refers to it, so it would leak on
        // this way out.
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = Gpu::Create(Gpu::ObjectKind::Program);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // A location bound by name takes effect at the next link, so these calls must come before
    // glLinkProgram. Binding a name that the program does not use is no error.
    for (const VertexAttribute& attribute : kVertexAttributes)
        glBindAttribLocation(program, attribute.location, attribute.name);
    glBindAttribLocation(program, kBatchRecordLocation, kBatchRecordAttribute);
    glLinkProgram(program);
    // Both stages are still attached, so GL only marks them and frees them with the program. Doing
    // it before the status check covers the failing path as well.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = "the program does not link:\n" + InfoLog(program, true);
        Gpu::Delete(Gpu::ObjectKind::Program, program);
        return 0;
    }
    return program;
}

// GL gives -1 for a name that the linked program does not use, and setting a uniform at -1 does
// nothing, so a shader may leave out the built-ins it has no need for.
void LocateBuiltinUniforms(Shader::Impl& shader) {
    const GLuint program = shader.program;
    shader.detailStep = glGetUniformLocation(program, "DetailStep");
    shader.detailTurn = glGetUniformLocation(program, "DetailTurn");
    shader.modelMatrix = glGetUniformLocation(program, "ModelMatrix");
    shader.modelViewMatrix = glGetUniformLocation(program, "ModelViewMatrix");
    shader.projectionMatrix = glGetUniformLocation(program, "ProjectionMatrix");
    shader.screenSize = glGetUniformLocation(program, "ScreenSize");
    shader.immediateColor = glGetUniformLocation(program, "ImmediateColor");
}

// A uniform that is absent returns early with `mismatch` untouched, which lets the caller tell it
// from one of the wrong type. A texture property whose uniform is a vec4 gives "is a texture but
// the shader declares it vec4".
Shader::Impl::Uniform Reflect(GLuint program, const std::string& name, PropertyKind kind, std::string& mismatch) {
    Shader::Impl::Uniform uniform;
    uniform.location = glGetUniformLocation(program, name.c_str());
    if (uniform.location < 0) return uniform;
    const char* names[] = {name.c_str()};
    GLuint uniformIndex = GL_INVALID_INDEX;
    // The type query takes a uniform's index, which is a different number from its location, hence
    // the second lookup by name.
    glGetUniformIndices(program, 1, names, &uniformIndex);
    GLint type = 0;
    if (uniformIndex != GL_INVALID_INDEX) glGetActiveUniformsiv(program, 1, &uniformIndex, GL_UNIFORM_TYPE, &type);
    uniform.type = static_cast<GLenum>(type);
    if (!KindFillsType(kind, uniform.type)) {
        mismatch = std::string("is ") + KindName(kind) + " but the shader declares it " + GlslTypeName(uniform.type);
        // With the location at -1 the uniform counts as absent, so no value of the wrong type is
        // sent to it; its type stays recorded.
        uniform.location = -1;
    }
    return uniform;
}

void Release(Shader::Impl& shader) {
    Gpu::Delete(Gpu::ObjectKind::Program, shader.program);
    // The batched program is an object of its own and is not freed with the plain one.
    Gpu::Delete(Gpu::ObjectKind::Program, shader.batched.program);
}

}  // namespace ShaderProgram
}  // namespace Platform
